#include "screenset.h"

#include "answerpagescreen.h"
#include "bank/bank.h"
#include "betweensectionsscreen.h"
#include "fulltest/scorereport.h"
#include "history/historystore.h"
#include "history/journal.h"
#include "historyscreen.h"
#include "introductionscreen.h"
#include "practicescreen.h"
#include "printscreen.h"
#include "results/answerpage.h"
#include "results/savedtest.h"
#include "scorereportscreen.h"
#include "splashscreen.h"
#include "testchooserscreen.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"
#include "testscreen.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QLockFile>
#include <QScreen>
#include <QTimer>
#include <QUuid>

#include <utility>

// A screen is built the first time it is needed: it follows the zoom, and its Load runs once.
template <typename Screen>
Screen* ScreenSet::built(std::unique_ptr<Screen>& screen)
{
    if (!screen) {
        screen = std::make_unique<Screen>(*this);
        screen->setZoomSetting(&zoom_);
        screen->load();
    }
    return screen.get();
}

ScreenSet::ScreenSet(SharedRecord& record, Platform& platform, BuildConfig config)
    : savePath(savedTestPath(config.testkind, config.testnumber)), historyPath(HistoryStore::defaultPath()), record_(record), platform_(platform), config_(config), zoom_(&platform)
{
    if (config.fulltest && fullTestCarried(config.fulltest)) {
        fullTestChosen_ = config.fulltest;
        config_.testkind = FullTestSequence::kinds[0];
        config_.testnumber = config.fulltest;
        savePath = savedTestPath(config_.testkind, config_.testnumber);
    }
}

ScreenSet::~ScreenSet()
{
    delete splash_;
    // A splash waiting for deleteLater still has its timer aimed at us.
    delete endingSplash_;
}

bool ScreenSet::start(const BankContent* bank)
{
    // The configuration first, then the splash, on screen as early as possible: nothing before it
    // that it does not need. The chosen test's bank is read once it is up (no other bank is read
    // at all), and the introduction is built when the splash ends, as every later screen is built
    // when it is first shown.
    startProgram(record_, config_, platform_.screenWidthTwips());
    QGuiApplication::setApplicationDisplayName(programTitle(config_.testkind));
    loadSplash();
    if (!bankReads(bank)) {
        delete splash_;
        splash_ = nullptr;
        return false;
    }
    return true;
}

bool ScreenSet::startAfterSplash()
{
    if (!bankReads(nullptr))
        return false;
    afterSplash();
    return true;
}

bool ScreenSet::bankReads(const BankContent* bank)
{
    std::shared_ptr<const BankContent> chosen;
    if (!bank) {
        chosen = bankContent(config_.testkind, config_.testnumber);
        bank = chosen.get();
    }
    if (const QString why = bankFault(*bank); !why.isEmpty()) {
        platform_.msgBox(nullptr,
                         QStringLiteral("The question bank built into this program is damaged (%1), so no test "
                                        "can be given. Please install the program again.")
                             .arg(why),
                         msgbox::OkInfo, programTitle(config_.testkind));
        return false;
    }
    return true;
}

QString ScreenSet::bankFault(const BankContent& bank)
{
    if (!bank.error.isEmpty())
        return bank.error;
    return bank.entries.empty() ? QStringLiteral("it holds no questions") : QString();
}

bool ScreenSet::chooseTest(int testkind, int testnumber)
{
    return chooseTestFor(testkind, testnumber, 0);
}

bool ScreenSet::chooseFullTest(int testnumber)
{
    if (!fullTestCarried(testnumber))
        return false;
    // Its first section's test is the one in use: its introduction, its saved file, its practice.
    return chooseTestFor(FullTestSequence::kinds[0], testnumber, testnumber);
}

bool ScreenSet::chooseTestFor(int testkind, int testnumber, int fullTest)
{
    if (!testCarried(testkind, testnumber))
        return false;
    // Read before anything changes: a bank that does not read leaves the test in use as it was.
    const std::shared_ptr<const BankContent> bank = bankContent(testkind, testnumber);
    if (const QString why = bankFault(*bank); !why.isEmpty()) {
        platform_.msgBox(nullptr,
                         QStringLiteral("The question bank of %1 built into this program is damaged (%2), so it "
                                        "cannot be given. Please install the program again.")
                             .arg(testTitle(testkind, testnumber), why),
                         msgbox::OkInfo, programTitle(testkind));
        return false;
    }
    config_.testkind = testkind;
    config_.testnumber = testnumber;
    fullTestChosen_ = fullTest;
    savePath = savedTestPath(testkind, testnumber);
    // The next start opens on it.
    platform_.setSetting(QLatin1String(keptTestSetting), keptTestValue(testkind, testnumber));
    QGuiApplication::setApplicationDisplayName(programTitle(testkind));
    // A window's title takes the program's name when it is set: the screens built so far set
    // theirs again (an unchanged title would be ignored).
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QString title = w->windowTitle();
        w->setWindowTitle(QString());
        w->setWindowTitle(title);
    }
    // Practice keeps the questions of the test it was built for: the next one is built afresh.
    practiceScreen_.reset();
    record_ = freshRecord();
    attemptOpened_ = false;
    if (introduction_)
        introduction_->showTest();
    if (chooser_)
        chooser_->hide();
    widgets::showMaximised(introduction());
    // A section of this test cut off by a crash is offered now that its test is in use.
    if (QFileInfo::exists(historyPath) && !offerInterruptedFullTest())
        offerInterruptedSection();
    return true;
}

void ScreenSet::showChooser()
{
    widgets::showMaximised(built(chooser_));
    chooser_->showCurrent();
}

void ScreenSet::leaveChooser()
{
    if (chooser_)
        chooser_->hide();
    widgets::showMaximised(introduction());
}

IntroductionScreen* ScreenSet::introduction()
{
    return built(introduction_);
}

double ScreenSet::screenFactor() const
{
    return screenFactorAt(zoom_.zoom());
}

void ScreenSet::loadSplash()
{
    splash_ = new SplashScreen(*this);
    splash_->load();
}

void ScreenSet::endSplash()
{
    if (!splash_)
        return;  // already ended: the tick and a key cannot both show the introduction
    SplashScreen* s = splash_;
    splash_ = nullptr;
    s->hide();
    afterSplash();
    endingSplash_ = s;
    s->deleteLater();
}

void ScreenSet::afterSplash()
{
    showIntroduction();
    // Attempts that could not be recorded in an earlier run go in now, at the latest; only a
    // history that exists can hold a section cut off by a crash. Both after the first window.
    if (HistoryStore::hasPending(historyPath) && !history_)
        history_ = std::make_unique<HistoryStore>(historyPath);
    if (QFileInfo::exists(historyPath) && !offerInterruptedFullTest())
        offerInterruptedSection();
}

void ScreenSet::showIntroduction()
{
    if (introductionShown_)
        return;
    introductionShown_ = true;
    if (!windowIconName.isEmpty())
        QGuiApplication::setWindowIcon(QIcon::fromTheme(windowIconName));
    widgets::showMaximised(introduction());
}

SharedRecord ScreenSet::freshRecord() const
{
    SharedRecord fresh;
    startProgram(fresh, config_, platform_.screenWidthTwips());
    if (introduction_)
        introduction_->applyChoices(fresh);
    return fresh;
}

void ScreenSet::startSection()
{
    if (fullTestChosen_) {
        startFullTest();
        return;
    }
    beginSection(freshRecord());
    showTestScreen();
}

void ScreenSet::takeUpSection(SharedRecord fresh, const SectionJournal& journal, const QString& key,
                              std::unique_ptr<QLockFile> lock, QString* error)
{
    resumeSection(fresh, journal, platform_.now(), error);
    record_ = std::move(fresh);
    attemptOpened_ = false;
    sectionKey_ = key;
    sectionLock_ = std::move(lock);
    sectionRecorded_ = false;
}

void ScreenSet::endWhereItStood()
{
    // Scored on its confirmed answers, against the bank it was asked from, which no test screen
    // has loaded here.
    loadbank(record_);
    record_.running = 0;
    sectionInterrupted_ = true;
}

void ScreenSet::beginSection(SharedRecord fresh)
{
    record_ = std::move(fresh);
    attemptOpened_ = false;
    record_.running = 1;
    endJournal();
    sectionKey_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sectionLock_ = lockSection(sectionKey_);
    sectionInterrupted_ = false;
    sectionRecorded_ = false;
}

std::unique_ptr<QLockFile> ScreenSet::lockSection(const QString& key) const
{
    const QFileInfo history(historyPath);
    QDir().mkpath(history.absolutePath());
    auto lock = std::make_unique<QLockFile>(
        history.absoluteDir().filePath(QStringLiteral("section-%1.lock").arg(key)));
    // Stale only when its program is gone: a section may run an hour and more.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void ScreenSet::journalSection()
{
    if (sectionKey_.isEmpty())
        return;
    // Opened without a word: anything to say about the history is said when the section ends,
    // not in the middle of it.
    if (!history_)
        history_ = std::make_unique<HistoryStore>(historyPath);
    // Written on the store's own thread: the screen never waits for the disk.
    history_->writeJournalSoon(sectionKey_, journalOf(record_, platform_.now(), platform_.utcNow()));
}

void ScreenSet::sectionAbandoned()
{
    if (!sectionKey_.isEmpty() && history_) {
        QString error;
        history_->removeJournal(sectionKey_, &error);
    }
    endJournal();
    // Quit leaves the full test too, with the sections done.
    if (fullTest_) {
        fullTest_->stop();
        writeFullTest();
        fullTest_.reset();
        fullTestLock_.reset();
    }
}

void ScreenSet::endJournal()
{
    sectionKey_.clear();
    sectionLock_.reset();  // unlocks and removes the lock file
}

void ScreenSet::offerInterruptedSection()
{
    QString error;
    // A full test's section is offered with its full test, never alone.
    QStringList fullTestKeys;
    for (const FullTestState& s : history()->unfinishedFullTests(&error))
        fullTestKeys << s.sectionKey;
    for (auto& [key, journal] : history()->journals(config_.testkind, config_.testnumber, &error)) {
        if (fullTestKeys.contains(key))
            continue;
        std::unique_ptr<QLockFile> lock = lockSection(key);
        if (!lock)
            continue;  // another copy of the program is running it
        SharedRecord section = freshRecord();
        if (!resumeSection(section, journal, platform_.now(), &error)) {
            QString asideError;
            const QString outcome =
                history()->setJournalAside(key, &asideError)
                    ? QStringLiteral(" It was set aside in your history, and the program starts as usual.")
                    : QStringLiteral(" It could not be set aside in your history (%1), so it will be named again at "
                                     "the next start; the program starts as usual.")
                          .arg(asideError);
            platform_.msgBox(introduction_.get(), error + outcome, msgbox::OkInfo,
                             QStringLiteral("Interrupted section"));
            continue;
        }
        const int left = secondsLeft(journal);
        const bool resume =
            platform_.msgBox(introduction_.get(),
                             QStringLiteral("A section was interrupted at question %1 with %2 minutes %3 seconds "
                                            "left. Resume it?")
                                 .arg(journal.qnum)
                                 .arg(left / 60)
                                 .arg(left % 60),
                             msgbox::YesNoQuestion, QStringLiteral("Interrupted section")) == msgbox::Yes;
        // The clock goes on from the moment of the answer, not of the question.
        takeUpSection(freshRecord(), journal, key, std::move(lock), &error);
        introduction()->hide();
        if (resume) {
            showResumed();
        } else {
            endWhereItStood();
            sectionEnded();
        }
        return;  // one a start; any other waits for the next
    }
}

void ScreenSet::showResumed()
{
    // As it was, and paused: a student who has just come back is not charged for it.
    const int hidden = record_.hidecount;
    record_.hidecount = 0;
    sectionInterrupted_ = false;
    showTestScreen();
    // Its first tick may have ended it (under two seconds were left): what follows it shows.
    if (!testScreen_->hasEnded()) {
        if (hidden)
            testScreen_->hideTimeButton->click();
        testScreen_->pauseButton->click();
    }
}

void ScreenSet::showTestScreen()
{
    // A new screen: the last section's ended flag, question and clock go with the old one.
    testScreen_.reset();
    widgets::showMaximised(built(testScreen_));
    testScreen_->tick();  // the first question shows at once
    journalSection();
    testScreen_->journalTimer.start();
}

void ScreenSet::showNewAnswerPage()
{
    // The page's Load builds it once from the record: a new page for every record shown.
    answerPage_.reset();
    widgets::showMaximised(built(answerPage_));
    // The hint stands over the page once the page shows, at its zoom: asked while the page was
    // still being built, it came at the size and place of a window not yet on screen.
    if (record_.testnumber == 1 && takeExplanationsHint())
        platform_.msgBox(answerPage_.get(), QStringLiteral("Press the green buttons to view each question's explanation"),
                         msgbox::OkInfo, QStringLiteral("Explanations"));
}

bool ScreenSet::takeExplanationsHint()
{
    return !std::exchange(explanationsHintGiven_, true);
}

HistoryStore* ScreenSet::history()
{
    if (!history_)
        history_ = std::make_unique<HistoryStore>(historyPath);
    // A damaged history kept aside, a locked or full one, a newer one, a folder that cannot be
    // made: whatever the store has to say (it tries a closed history again on each use).
    tellHistory(history_->notice());
    return history_.get();
}

void ScreenSet::tellHistory(const QString& what)
{
    // Each thing said once a run: a history that stays locked is not said again at every section.
    if (what.isEmpty() || historyTold_.contains(what))
        return;
    historyTold_ << what;
    platform_.msgBox(nullptr, what, msgbox::OkInfo, QStringLiteral("History of attempts"));
}

void ScreenSet::sectionEnded()
{
    recordSection();
    if (fullTest_ && fullTest_->stage() == FullTestSequence::Stage::Section) {
        fullTestSectionEnded();
        return;
    }
    showNewAnswerPage();
}

void ScreenSet::recordSection()
{
    if (sectionRecorded_)
        return;
    sectionRecorded_ = true;
    // From a copy of the record scored as the page will score it: an attempt whose page has
    // appeared, or whose last box is on screen, is in the history, or kept to be added to it,
    // whatever comes next.
    SharedRecord scored = record_;
    buildAnswerPage(scored);
    sectionFinished_ = platform_.utcNow();
    Attempt attempt = attemptOf(scored, sectionFinished_);
    attempt.key = sectionKey_;  // its journal goes in the same transaction
    attempt.interrupted = sectionInterrupted_ ? 1 : 0;
    if (fullTest_ && fullTest_->stage() == FullTestSequence::Stage::Section)
        attempt.fulltest = fullTest_->id();
    QString error;
    if (!history()->record(attempt, &error)) {
        tellHistory(error + QStringLiteral(" Your results still show, and Save Test still works."));
        // Kept to be recorded later: the journal would only offer a section that is over.
        if (!sectionKey_.isEmpty())
            history()->removeJournal(sectionKey_, nullptr);
    }
    endJournal();
    sectionInterrupted_ = false;
}

void ScreenSet::showPrintScreen()
{
    widgets::showMaximised(built(printScreen_));
}

void ScreenSet::reviewPriorTest()
{
    if (platform_.msgBox(introduction_.get(),
                         QStringLiteral("Have you saved a test? Do not press 'yes' if you have not saved a test!"),
                         msgbox::YesNoQuestion, QStringLiteral("Continue?")) != msgbox::Yes)
        return;
    QString error;
    SharedRecord reviewed = freshRecord();
    if (!reviewSavedTest(reviewed, savePath, &error)) {
        // The introduction stays, and the record is as it was.
        platform_.msgBox(introduction_.get(), error, msgbox::OkInfo, QStringLiteral("Review Prior Test"));
        return;
    }
    record_ = std::move(reviewed);
    attemptOpened_ = false;
    sectionFinished_ = QDateTime();
    introduction_->hide();
    showNewAnswerPage();
}

QString ScreenSet::savePathFor(int testkind, int testnumber) const
{
    return testkind == config_.testkind && testnumber == config_.testnumber ? savePath
                                                                            : savedTestPath(testkind, testnumber);
}

void ScreenSet::showHistory()
{
    widgets::showMaximised(built(historyScreen_));
    historyScreen_->refresh();
}

bool ScreenSet::openAttempt(qint64 id, bool fromReport)
{
    QString error;
    const std::optional<Attempt> attempt = history()->attempt(id, &error);
    if (!attempt || !testCarried(attempt->testkind, attempt->testnumber)) {
        if (attempt)
            error = QStringLiteral("This attempt was made on %1, which this copy of the program does not carry.")
                        .arg(testTitle(attempt->testkind, attempt->testnumber));
        else
            error = QStringLiteral("The attempt could not be read from your history: %1").arg(error);
        platform_.msgBox(historyScreen_.get(), error, msgbox::OkInfo, QStringLiteral("Past Results"));
        return false;
    }
    // A fresh record configured for the attempt's test: nothing of the introduction's choices or
    // of an attempt opened before is left in it.
    SharedRecord opened;
    BuildConfig config = config_;
    config.testkind = attempt->testkind;
    config.testnumber = attempt->testnumber;
    startProgram(opened, config, platform_.screenWidthTwips());
    if (!restoreAttempt(opened, *attempt, &error)) {
        platform_.msgBox(historyScreen_.get(), error, msgbox::OkInfo, QStringLiteral("Past Results"));
        return false;
    }
    record_ = std::move(opened);
    attemptOpened_ = true;
    pageFromReport_ = fromReport;
    sectionFinished_ = attempt->finished;
    if (historyScreen_)
        historyScreen_->hide();
    if (reportScreen_)
        reportScreen_->hide();
    showNewAnswerPage();
    return true;
}

void ScreenSet::backToIntroduction()
{
    // Whatever the record held (an opened attempt, a finished section, practice), the
    // introduction's choices are in force again.
    record_ = freshRecord();
    attemptOpened_ = false;
    pageFromReport_ = false;
    widgets::showMaximised(introduction());
}

void ScreenSet::showPractice(bool fromAnswerPage)
{
    // Leaving practice goes back where it came from: an answer page's record is kept for it.
    practiceFromPage_.reset();
    if (fromAnswerPage && answerPage_)
        practiceFromPage_ = PageRecord{record_, attemptOpened_};
    record_ = freshRecord();
    attemptOpened_ = false;
    widgets::showMaximised(built(practiceScreen_));
    practiceScreen_->begin();  // loads the bank
}

void ScreenSet::leavePractice()
{
    if (!practiceFromPage_ || !answerPage_) {
        backToIntroduction();
        return;
    }
    record_ = std::move(practiceFromPage_->record);
    attemptOpened_ = practiceFromPage_->attemptOpened;
    practiceFromPage_.reset();
    widgets::showMaximised(answerPage_.get());
}

void ScreenSet::recordPractice(const PracticeAnswer& answer)
{
    QString error;
    // A history that cannot be opened was said when practice began (history() says it).
    if (!history()->recordPractice(answer, &error) && history_->isOpen())
        tellHistory(error + QStringLiteral(" Your practice goes on."));
}

// Full tests

SharedRecord ScreenSet::fullTestRecord() const
{
    SharedRecord fresh;
    BuildConfig config = config_;
    config.testkind = fullTest_->sectionKind();
    config.testnumber = fullTest_->testnumber();
    startProgram(fresh, config, platform_.screenWidthTwips());
    // The choices the full test started with hold for all three sections, after a crash too.
    fresh.timepercent = fullTest_->timepercent();
    applySkillLevel(fresh, static_cast<SkillLevel>(fullTest_->skilllevel()));
    return fresh;
}

void ScreenSet::startFullTest()
{
    const SharedRecord chosen = freshRecord();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    fullTest_.emplace(id, fullTestChosen_, chosen.skilllevel, chosen.timepercent, platform_.utcNow());
    fullTestLock_ = lockSection(QStringLiteral("fulltest-") + id);
    fullTest_->start();
    startFullTestSection();
}

void ScreenSet::startFullTestSection()
{
    beginSection(fullTestRecord());
    fullTest_->setSectionKey(sectionKey_);
    // Kept before the section's first journal: a crash from here on finds the section under its
    // full test.
    writeFullTest();
    showTestScreen();
}

void ScreenSet::writeFullTest()
{
    if (!fullTest_)
        return;
    breakWritten_ = platform_.now();
    QString error;
    if (!history()->writeFullTest(fullTest_->state(platform_.now()), &error) && history_->isOpen())
        tellHistory(QStringLiteral("The full test's progress could not be kept in your history (%1); it goes on.")
                        .arg(error));
}

void ScreenSet::fullTestSectionEnded()
{
    fullTest_->sectionEnded(platform_.now());
    writeFullTest();
    if (fullTest_->stage() == FullTestSequence::Stage::Break)
        showBetween();
    else
        finishFullTest();
}

void ScreenSet::showBetween()
{
    BetweenSectionsScreen* between = built(betweenScreen_);
    widgets::showMaximised(between);
    between->showBreak();
}

void ScreenSet::continueFullTest()
{
    if (!fullTest_ || fullTest_->stage() != FullTestSequence::Stage::Break)
        return;
    fullTest_->continuePressed();
    if (betweenScreen_) {
        betweenScreen_->tickTimer.stop();
        betweenScreen_->hide();
    }
    startFullTestSection();
}

void ScreenSet::fullTestTick()
{
    if (!fullTest_ || fullTest_->stage() != FullTestSequence::Stage::Break)
        return;
    const double now = platform_.now();
    if (fullTest_->tick(now)) {
        if (betweenScreen_) {
            betweenScreen_->tickTimer.stop();
            betweenScreen_->hide();
        }
        startFullTestSection();
        return;
    }
    if (betweenScreen_)
        betweenScreen_->showClock(fullTest_->breakLeft(now));
    // The break's time left is kept now and then: a crash takes it up with about what it had.
    if (now - breakWritten_ >= 10)
        writeFullTest();
}

void ScreenSet::finishFullTest()
{
    const FullTestSequence done = *fullTest_;
    fullTest_.reset();
    fullTestLock_.reset();
    endJournal();
    showScoreReport(done.id(), done.testnumber(), done.timepercent());
}

void ScreenSet::showScoreReport(const QString& fullTestId, int testnumber, int timepercent)
{
    QString error;
    const std::vector<Attempt> attempts = history()->fullTestAttempts(fullTestId, &error);
    if (!error.isEmpty())
        tellHistory(QStringLiteral("The full test's sections could not be read from your history: %1").arg(error));
    const ScoreReport report = scoreReportOf(testnumber, timepercent, attempts);
    record_ = freshRecord();
    attemptOpened_ = false;
    pageFromReport_ = false;
    ScoreReportScreen* screen = built(reportScreen_);
    const QDateTime finished = report.finished.isValid() ? report.finished : platform_.utcNow();
    screen->showReport(report, QLocale().toString(finished.toLocalTime().date(), QLocale::LongFormat));
    widgets::showMaximised(screen);
}

void ScreenSet::openReportSection(int section)
{
    if (!reportScreen_ || section < 0 || section >= FullTestSequence::sectionCount)
        return;
    const ReportSection& s = reportScreen_->report().sections[section];
    if (s.taken)
        openAttempt(s.attemptId, true);
}

void ScreenSet::leaveAnswerPage()
{
    if (!pageFromReport_ || !reportScreen_) {
        backToIntroduction();
        return;
    }
    pageFromReport_ = false;
    record_ = freshRecord();
    attemptOpened_ = false;
    if (answerPage_)
        answerPage_->hide();
    widgets::showMaximised(reportScreen_.get());
}

void ScreenSet::leaveReport()
{
    if (reportScreen_)
        reportScreen_->hide();
    backToIntroduction();
}

bool ScreenSet::offerInterruptedFullTest()
{
    QString error;
    for (const FullTestState& state : history()->unfinishedFullTests(&error)) {
        std::unique_ptr<QLockFile> lock = lockSection(QStringLiteral("fulltest-") + state.id);
        if (!lock)
            continue;  // another copy of the program is running it
        const double now = platform_.now();
        std::optional<FullTestSequence> sequence = FullTestSequence::restore(state, now, &error);
        if (!sequence) {
            // Nothing a full test leaves: ended where it stood, its sections kept.
            FullTestState over = state;
            over.stage = static_cast<int>(FullTestSequence::Stage::Report);
            history()->writeFullTest(over, nullptr);
            continue;
        }
        // A section recorded after the state was last kept ended before the crash.
        if (sequence->stage() == FullTestSequence::Stage::Section) {
            for (const Attempt& a : history()->fullTestAttempts(state.id, &error))
                if (!a.key.isEmpty() && a.key == sequence->sectionKey())
                    sequence->sectionEnded(now);
        }
        fullTest_ = std::move(sequence);
        fullTestLock_ = std::move(lock);
        if (fullTest_->stage() == FullTestSequence::Stage::Report) {
            finishFullTest();
            return true;
        }
        const QString section = sectionTitle(fullTest_->sectionKind());
        std::optional<SectionJournal> journal;
        std::unique_ptr<QLockFile> sectionLock;
        if (fullTest_->stage() == FullTestSequence::Stage::Section) {
            for (auto& [key, j] : history()->journals(fullTest_->sectionKind(), fullTest_->testnumber(), &error))
                if (key == fullTest_->sectionKey())
                    journal = j;
            if (journal) {
                sectionLock = lockSection(fullTest_->sectionKey());
                SharedRecord check = fullTestRecord();
                if (!sectionLock || !resumeSection(check, *journal, now, &error)) {
                    history()->setJournalAside(fullTest_->sectionKey(), nullptr);
                    journal.reset();
                }
            }
        }
        QString where;
        if (fullTest_->stage() == FullTestSequence::Stage::Break) {
            where = QStringLiteral("during the break before %1").arg(section);
        } else if (journal) {
            const int left = secondsLeft(*journal);
            where = QStringLiteral("in %1 at question %2 with %3 minutes %4 seconds left")
                        .arg(section)
                        .arg(journal->qnum)
                        .arg(left / 60)
                        .arg(left % 60);
        } else {
            where = QStringLiteral("at the start of %1").arg(section);
        }
        const bool resume =
            platform_.msgBox(introduction_.get(),
                             QStringLiteral("%1 was interrupted %2. Resume it?")
                                 .arg(fullTestTitle(fullTest_->testnumber()), where),
                             msgbox::YesNoQuestion, QStringLiteral("Interrupted full test")) == msgbox::Yes;
        introduction()->hide();
        if (fullTest_->stage() == FullTestSequence::Stage::Break) {
            // The break goes on from now with what it had when the box came: the time the
            // student took to answer it is not charged, as a resumed section's is not.
            const FullTestState asked = fullTest_->state(now);
            fullTest_ = FullTestSequence::restore(asked, platform_.now(), &error);
            if (resume) {
                writeFullTest();
                showBetween();
            } else {
                fullTest_->stop();
                writeFullTest();
                finishFullTest();
            }
            return true;
        }
        if (!journal) {
            if (resume) {
                startFullTestSection();
            } else {
                fullTest_->stop();
                writeFullTest();
                finishFullTest();
            }
            return true;
        }
        // The clock goes on from the moment of the answer, not of the question.
        takeUpSection(fullTestRecord(), *journal, fullTest_->sectionKey(), std::move(sectionLock), &error);
        if (resume) {
            showResumed();
        } else {
            // Scored as a section alone is; the full test ends with it.
            endWhereItStood();
            recordSection();
            fullTest_->sectionEnded(platform_.now());
            fullTest_->stop();
            writeFullTest();
            finishFullTest();
        }
        return true;
    }
    return false;
}
