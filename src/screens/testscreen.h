#pragma once
// The test screen: the timed section. The clock, pace, answering and layout logic live in
// src/runner; this screen binds them to its controls and to the student's input.

#include "questionview.h"
#include "runner/layout.h"
#include "ui/scaledscreen.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class ScreenKeys;
class ScreenSet;
namespace widgets {
class FigureView;
class Shape;
}

class TestScreen : public ScaledScreen {
    Q_OBJECT
public:
    explicit TestScreen(ScreenSet& screens);
    // The key watcher goes first: the controls' focus events while the base class takes them
    // down would reach a screen that is no longer one.
    ~TestScreen() override;

    // The test screen's Load: runs once, before the first show.
    void load();

    // tickTimer's tick. It is scheduled for the moments when something the student sees changes,
    // rather than every millisecond; between those moments a tick would change nothing.
    void tick();
    // The section on this screen is over (its page shows, or the program is quitting).
    bool hasEnded() const { return ended_; }

    QLabel* paceLabel;
    QFrame* paceRule;
    QLabel* timeLeftLabel;
    QLabel* startLabel;
    QLabel* sectionNameLabel;
    QLabel* pauseNotice;
    QLabel* questionNumberLabel;
    widgets::Shape* rectangleFigure;
    widgets::Shape* circleFigure;
    widgets::FigureView* figurePicture;
    QPlainTextEdit* passageBox;
    QTextEdit* secondQuestionBox;  // a comparison's stem and its two columns
    QPlainTextEdit* questionBox;
    std::array<QRadioButton*, 5> answerCircles;  // A to E
    std::array<QPlainTextEdit*, 5> choiceBoxes;    // the texts of choices A to E
    QPlainTextEdit* helpBox;
    QPushButton* hideTimeButton;  // Hide Time
    QPushButton* nextQuestionButton;
    QPushButton* pauseButton;
    QPushButton* quitButton;
    QPushButton* endSectionButton;  // End Section
    QPushButton* helpButton;
    QTimer tickTimer;
    QTimer journalTimer;  // writes the section's journal while it runs
    static constexpr int journalIntervalMs = 9000;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool keyPreview(QKeyEvent* event);
    void showClockTick();
    void schedule();
    void applyLayout(const QuestionLayout& s);
    int ask(const QString& prompt, int style, const QString& title);
    // Ends the section; a last box, when given, shows once its attempt is in the history.
    void endSection(const QString& lastBox = QString());

    void answerClicked(int v);
    void nextQuestionClicked();
    void pauseClicked();
    void hideTimeClicked();
    void quitClicked();
    void endSectionClicked();
    void helpClicked();
    void resetNextButton();

    ScreenSet& screens_;
    QuestionView* question_;  // the question's controls, aliased by the members above
    ScreenKeys* keys_;        // every key previewed; a held answer key or Enter acts once
    QPointer<QWidget> focusBeforeHelp_;  // where the keyboard focus goes back when the help closes
    QuestionLayout layout_;       // what the display step wants
    QuestionLayout shownLayout_;  // what the controls show
    bool loaded_ = false;
    bool applied_ = false;
    bool ended_ = false;
};
