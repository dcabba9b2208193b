#pragma once
// The program's screens and the hand-overs between them. Screens never pass arguments to each
// other: a handler writes the shared record, hides its screen and asks for the next one here.
// The introduction, the print screen and Past Results are built the first time they are shown and
// then only hidden and shown again; every section gets a new test screen, and every finished
// section, review and opened attempt a new answer page, each on a fresh record, so that nothing of
// what was shown before can show again.

#include "bank/bank.h"
#include "fulltest/fulltestsequence.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "ui/scaledscreen.h"
#include "screens/splashscreen.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class HistoryStore;
class Platform;
class IntroductionScreen;
class TestScreen;
class AnswerPageScreen;
class PrintScreen;
class HistoryScreen;
class PracticeScreen;
class TestChooserScreen;
class BetweenSectionsScreen;
class ScoreReportScreen;
class QLockFile;
struct PracticeAnswer;
struct SectionJournal;

class ScreenSet final : public SplashHost {
public:
    ScreenSet(SharedRecord& record, Platform& platform, BuildConfig config = BuildConfig::fromBuild());
    ~ScreenSet();

    // Starts the program: the configuration (the test chosen), then the splash. A question bank that did
    // not read completely is said in a box, and start returns false: the program must end.
    bool start(const BankContent* bank = nullptr);  // nullptr: the chosen test's bank
    // The program's start-up showed the splash itself (before the screens were loaded) and it is
    // over: the chosen test's bank, then the introduction. False, as for start, when the bank is
    // damaged.
    bool startAfterSplash();

    void loadSplash();
    void endSplash() override;  // the splash is over: show the introduction screen, unload the splash
    void showIntroduction();
    // Press to Start: a fresh record with the introduction's level and time allowed, and a new
    // test screen on it; or, when a full test is chosen, its first section.
    void startSection();
    // A section is over (time, End Section or its last answer): it goes into the history of
    // attempts first, then its answer page shows.
    void sectionEnded();
    // The section's attempt goes into the history now, before a last box ("Time has expired!",
    // "You have finished all questions") that may be the last thing on screen when the program
    // dies; sectionEnded then shows the page without recording it again.
    void recordSection();
    // The running section's journal, written into the history (after every confirmed answer,
    // on Pause and Help, and every few seconds while it runs), so that a crash loses little.
    void journalSection();
    // Quit during a section: the student left it, so there is nothing to take up again.
    void sectionAbandoned();
    // After the splash: a section of this test cut off by a crash (and not running in another
    // copy of the program) is offered to be taken up again, or ended and scored.
    void offerInterruptedSection();
    void showPrintScreen();
    void reviewPriorTest();
    // Past Results: the history of attempts. The caller hides its own screen first.
    void showHistory();
    // Shows the answer page of an attempt of the history, as it was when its section finished;
    // false, with a message, when it cannot be read or shown.
    bool openAttempt(qint64 id, bool fromReport = false);
    // Leaves Past Results or Practice for the introduction, on a fresh record with the
    // introduction's choices, as it stood before any attempt was opened.
    void backToIntroduction();
    // Practice, on a fresh record of this run's test with the introduction's level and time
    // allowed (the pace it measures times by). The caller hides its own screen first.
    void showPractice(bool fromAnswerPage = false);
    // Leaves practice for the screen it was opened from: the answer page as it was, or the
    // introduction.
    void leavePractice();
    bool practiceFromAnswerPage() const { return practiceFromPage_.has_value(); }
    // Keeps a practice answer in the history; a history that cannot take it is said once a run,
    // and practice goes on.
    void recordPractice(const PracticeAnswer& answer);
    // The record holds an attempt opened from the history (not recorded again).
    bool attemptOpened() const { return attemptOpened_; }
    // When the section on the answer page was finished (UTC): now for a section just ended, the
    // attempt's for one opened from the history; unknown (invalid) for a saved test reviewed.
    QDateTime sectionFinished() const { return sectionFinished_; }
    // The hint that the green buttons show explanations is given on the first answer page of a
    // run only: true the first time it is asked.
    bool takeExplanationsHint();

    // Change Test: the grid of the series' tests, over the introduction, which the caller hides.
    void showChooser();
    // Back to the introduction unchanged (Esc, Cancel or closing the grid).
    void leaveChooser();
    // A test chosen in the grid: it is in use from now on, and at the next start. Its introduction
    // shows on a fresh record. False, with the introduction left as it was, for a test the program
    // does not carry or whose bank does not read (said in a box).
    bool chooseTest(int testkind, int testnumber);

    // Full tests: GRE Verbal, GRE Math and GRE Analytical of one test number in one sitting
    // (src/fulltest). Chosen in the grid (or with --full-test), the introduction says so and
    // Press to Start runs them; false, with nothing changed, for a test whose three sections are
    // not all carried.
    bool chooseFullTest(int testnumber);
    int fullTestChosen() const { return fullTestChosen_; }  // its test number; 0: a single section
    const FullTestSequence* fullTest() const { return fullTest_ ? &*fullTest_ : nullptr; }
    // Continue between sections: the next section now.
    void continueFullTest();
    // The break's clock: its caption, and the next section when it is over.
    void fullTestTick();
    // After the splash: a full test cut off by a crash is offered to be taken up again where it
    // stopped, or ended with the sections done. True when one was offered.
    bool offerInterruptedFullTest();
    // The score report of a full test, from its attempts in the history.
    void showScoreReport(const QString& fullTestId, int testnumber, int timepercent);
    // A section's answer page from the score report; its Back returns to the report.
    void openReportSection(int section);
    bool pageFromReport() const { return pageFromReport_; }
    // The answer page's Back to Introduction (and Esc): the report it was opened from, or the
    // introduction.
    void leaveAnswerPage();
    // The report's Back to Introduction (and Esc).
    void leaveReport();

    // Where Save Test writes and Review Prior Test reads, for the test in use.
    QString savePath;
    // The saved-test file of any test: savePath for the one in use, each test's own for the others.
    QString savePathFor(int testkind, int testnumber) const;
    // The history of attempts.
    QString historyPath;
    HistoryStore* history();  // opened on first use
    // The program's icon in the desktop's icon theme, given to its windows when the introduction
    // first shows: looking it up reads the theme's index (about 1 MB and 10 ms here), and the
    // splash, a tool window without a task-bar entry, has no use for it. None when empty.
    QString windowIconName;

    SharedRecord& record() override { return record_; }
    Platform& platform() override { return platform_; }
    const BuildConfig& config() const { return config_; }
    ZoomSetting& zoom() { return zoom_; }
    // The factor the screens are drawn at on the primary screen: the splash's.
    double screenFactor() const override;

    IntroductionScreen* introduction();  // built on first use
    SplashScreen* splash() const { return splash_; }
    TestScreen* testScreen() const { return testScreen_.get(); }
    AnswerPageScreen* answerPage() const { return answerPage_.get(); }
    PrintScreen* printScreen() const { return printScreen_.get(); }
    HistoryScreen* historyScreen() const { return historyScreen_.get(); }
    PracticeScreen* practiceScreen() const { return practiceScreen_.get(); }
    TestChooserScreen* chooser() const { return chooser_.get(); }
    BetweenSectionsScreen* betweenScreen() const { return betweenScreen_.get(); }
    ScoreReportScreen* reportScreen() const { return reportScreen_.get(); }

private:
    template <typename Screen>
    Screen* built(std::unique_ptr<Screen>& screen);
    // Why a bank cannot be given, or nothing.
    static QString bankFault(const BankContent& bank);
    // A record as the introduction's choices leave it, with nothing of an earlier section.
    SharedRecord freshRecord() const;
    // Whether the chosen test's bank (or the one given) reads; a box says why not.
    bool bankReads(const BankContent* bank);
    // The introduction, then what waits for the history.
    void afterSplash();
    void showTestScreen();
    void showNewAnswerPage();
    // A lock of the section with this key; held, or nothing when another copy holds it.
    std::unique_ptr<QLockFile> lockSection(const QString& key) const;
    void endJournal();  // the section's journal and lock go
    // A section put back from its journal into the record: shown paused, as it was.
    void showResumed();
    bool chooseTestFor(int testkind, int testnumber, int fullTest);
    // A fresh record of the full test's running section, at its level and time allowed.
    SharedRecord fullTestRecord() const;
    void startFullTest();
    void startFullTestSection();
    // Puts `fresh` in place as a new running section: a key and lock of its own, no journal yet.
    void beginSection(SharedRecord fresh);
    // Takes up an interrupted section from its journal on `fresh`, the configuration it ran with:
    // its key and lock become the running section's, and its clock goes on from now.
    void takeUpSection(SharedRecord fresh, const SectionJournal& journal, const QString& key,
                       std::unique_ptr<QLockFile> lock, QString* error);
    // Ends a section taken up where it stood, as End Section would have.
    void endWhereItStood();
    void writeFullTest();
    // The running section of a full test ended and is recorded: the break, or the report.
    void fullTestSectionEnded();
    void showBetween();
    void finishFullTest();
    // Tells the student something about the history, unless it was said before in this run.
    void tellHistory(const QString& what);

    SharedRecord& record_;
    Platform& platform_;
    BuildConfig config_;
    ZoomSetting zoom_;  // every screen's zoom
    std::unique_ptr<HistoryStore> history_;
    std::unique_ptr<IntroductionScreen> introduction_;
    std::unique_ptr<TestScreen> testScreen_;
    std::unique_ptr<AnswerPageScreen> answerPage_;
    std::unique_ptr<PrintScreen> printScreen_;
    std::unique_ptr<HistoryScreen> historyScreen_;  // after history_: its table reads the store
    std::unique_ptr<PracticeScreen> practiceScreen_;
    std::unique_ptr<TestChooserScreen> chooser_;
    std::unique_ptr<BetweenSectionsScreen> betweenScreen_;
    std::unique_ptr<ScoreReportScreen> reportScreen_;
    SplashScreen* splash_ = nullptr;
    QPointer<SplashScreen> endingSplash_;  // unloaded, its deleteLater not yet run
    bool introductionShown_ = false;
    bool attemptOpened_ = false;
    QDateTime sectionFinished_;
    bool explanationsHintGiven_ = false;
    // The running section: the key its journal and its attempt share, and the lock that tells
    // other copies of the program it is not theirs to take up.
    QString sectionKey_;
    std::unique_ptr<QLockFile> sectionLock_;
    bool sectionInterrupted_ = false;  // taken from a journal and ended there
    bool sectionRecorded_ = false;     // the ending section's attempt is in the history already
    QStringList historyTold_;  // what tellHistory has said
    int fullTestChosen_ = 0;
    std::optional<FullTestSequence> fullTest_;  // the full test running, from Press to Start to its report
    std::unique_ptr<QLockFile> fullTestLock_;   // tells other copies it is not theirs to take up
    double breakWritten_ = 0;                   // when the break's time left was last kept
    bool pageFromReport_ = false;
    struct PageRecord {
        SharedRecord record;
        bool attemptOpened;
    };
    std::optional<PageRecord> practiceFromPage_;  // the answer page practice was opened from
};
