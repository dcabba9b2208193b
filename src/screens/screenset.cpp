#include "screenset.h"

#include "answerpagescreen.h"
#include "bank/bank.h"
#include "history/historystore.h"
#include "history/journal.h"
#include "historyscreen.h"
#include "introductionscreen.h"
#include "practicescreen.h"
#include "printscreen.h"
#include "results/answerpage.h"
#include "results/savedtest.h"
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
    if (QFileInfo::exists(historyPath))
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
    if (QFileInfo::exists(historyPath))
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
    record_ = freshRecord();
    attemptOpened_ = false;
    record_.running = 1;
    endJournal();
    sectionKey_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sectionLock_ = lockSection(sectionKey_);
    sectionInterrupted_ = false;
    sectionRecorded_ = false;
    showTestScreen();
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
}

void ScreenSet::endJournal()
{
    sectionKey_.clear();
    sectionLock_.reset();  // unlocks and removes the lock file
}

void ScreenSet::offerInterruptedSection()
{
    QString error;
    for (auto& [key, journal] : history()->journals(config_.testkind, config_.testnumber, &error)) {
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
        section = freshRecord();
        resumeSection(section, journal, platform_.now(), &error);
        record_ = std::move(section);
        attemptOpened_ = false;
        sectionKey_ = key;
        sectionLock_ = std::move(lock);
        sectionRecorded_ = false;
        introduction()->hide();
        if (resume) {
            // As it was, and paused: a student who has just come back is not charged for it.
            const int hidden = record_.hidecount;
            record_.hidecount = 0;
            sectionInterrupted_ = false;
            showTestScreen();
            // Its first tick may have ended it (under two seconds were left): its page shows.
            if (!testScreen_->hasEnded()) {
                if (hidden)
                    testScreen_->hideTimeButton->click();
                testScreen_->pauseButton->click();
            }
        } else {
            // Ended where it stood, as End Section would have: scored on its confirmed answers,
            // against the bank it was asked from, which no test screen has loaded here.
            loadbank(record_);
            record_.running = 0;
            sectionInterrupted_ = true;
            sectionEnded();
        }
        return;  // one a start; any other waits for the next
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

bool ScreenSet::openAttempt(qint64 id)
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
    sectionFinished_ = attempt->finished;
    if (historyScreen_)
        historyScreen_->hide();
    showNewAnswerPage();
    return true;
}

void ScreenSet::backToIntroduction()
{
    // Whatever the record held (an opened attempt, a finished section, practice), the
    // introduction's choices are in force again.
    record_ = freshRecord();
    attemptOpened_ = false;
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
