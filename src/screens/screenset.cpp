#include "screenset.h"

#include "answerpagescreen.h"
#include "introductionscreen.h"
#include "printscreen.h"
#include "history/historystore.h"
#include "state/sharedrecord.h"
#include "results/answerpage.h"
#include "results/savedtest.h"
#include "splashscreen.h"
#include "state/startup.h"
#include "testscreen.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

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
    : savePath(savedTestPath(config.testnumber)), historyPath(HistoryStore::defaultPath()), record_(record), platform_(platform), config_(config), zoom_(&platform)
{
}

ScreenSet::~ScreenSet()
{
    delete splash_;
    // A splash waiting for deleteLater still has its timer and the queued introduction() call aimed at us.
    delete endingSplash_;
}

bool ScreenSet::start(const BankContent* bank)
{
    // The configuration first, then the splash, on screen as early as possible; the bank is read
    // while it shows, and the introduction screen is built then too (or when the splash ends, if
    // that comes first).
    startProgram(record_, config_, platform_.screenWidthTwips());
    loadSplash();
    if (!bank)
        bank = &bankContent(config_.testnumber);
    if (!bank->error.isEmpty() || bank->entries.empty()) {
        delete splash_;
        splash_ = nullptr;
        const QString why = bank->error.isEmpty() ? QStringLiteral("it holds no questions") : bank->error;
        platform_.msgBox(nullptr,
                         QStringLiteral("The question bank built into this program is damaged (%1), so no test "
                                        "can be given. Please install the program again.")
                             .arg(why),
                         msgbox::OkInfo, QStringLiteral("GRE CAT Verbal Practice"));
        return false;
    }
    QTimer::singleShot(0, splash_, [this] { introduction(); });
    return true;
}

IntroductionScreen* ScreenSet::introduction()
{
    return built(introduction_);
}

double ScreenSet::screenFactor() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSizeF designed(twips::toPx(IntroductionScreen::designedWidth), twips::toPx(IntroductionScreen::designedHeight));
    return scaleFactor(zoom_.zoom(), designed, screen ? QSizeF(screen->availableGeometry().size()) : designed);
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
    showIntroduction();
    endingSplash_ = s;
    s->deleteLater();
}

void ScreenSet::showIntroduction()
{
    if (introductionShown_)
        return;
    introductionShown_ = true;
    widgets::showMaximised(introduction());
}

void ScreenSet::showTestScreen()
{
    widgets::showMaximised(built(testScreen_));
    testScreen_->tick();  // the first question shows at once
}

void ScreenSet::showAnswerPage()
{
    widgets::showMaximised(built(answerPage_));
}

HistoryStore* ScreenSet::history()
{
    if (!history_) {
        history_ = std::make_unique<HistoryStore>(historyPath);
        // Said once a run: a damaged history kept aside, a newer one, a folder that cannot be made.
        if (!history_->notice().isEmpty())
            platform_.msgBox(nullptr, history_->notice(), msgbox::OkInfo, QStringLiteral("History of attempts"));
    }
    return history_.get();
}

void ScreenSet::sectionEnded()
{
    // Recorded before anything of the page shows, from a copy of the record scored as the page
    // will score it: an attempt whose page has appeared is in the history, whatever comes next.
    SharedRecord scored = record_;
    buildAnswerPage(scored);
    HistoryStore* store = history();
    QString error;
    if (store->isOpen() && !store->record(attemptOf(scored, platform_.utcNow()), &error))
        platform_.msgBox(nullptr, error + QStringLiteral(" Your results still show, and Save Test still works."),
                         msgbox::OkInfo, QStringLiteral("History of attempts"));
    showAnswerPage();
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
    if (!reviewSavedTest(record_, savePath, &error)) {
        // The introduction stays, and the record is as it was.
        platform_.msgBox(introduction_.get(), error, msgbox::OkInfo, QStringLiteral("Review Prior Test"));
        return;
    }
    introduction_->hide();
    showAnswerPage();
}
