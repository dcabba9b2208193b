#pragma once
// The test screen: the timed section. The clock, pace, answering and layout logic live in
// src/runner; this screen binds them to its controls and to the student's input.

#include "runner/layout.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ScreenSet;
namespace vb {
class Shape;
}

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(ScreenSet& screens);

    // The test screen's Load: runs once, before the first show.
    void load();

    // Timer1's tick. It is scheduled for the moments when something the student sees changes,
    // rather than every millisecond; between those moments a tick would change nothing.
    void tick();

    QLabel* pace;
    QFrame* Line1;
    QLabel* TIMELEFT;
    QLabel* startlabel;
    QLabel* sectionname;
    QLabel* pauseflash;
    QLabel* Questnum;
    vb::Shape* Shape1;
    vb::Shape* Shape2;
    QLabel* test1q9pic;
    QPlainTextEdit* rcbox;
    QPlainTextEdit* questiontext2;
    QPlainTextEdit* Questiontext;
    std::array<QRadioButton*, 5> circles;      // a, b, C, D, E
    std::array<QPlainTextEdit*, 5> answerBoxes;  // answera .. answere
    QPlainTextEdit* Text2;
    QPushButton* Command2;      // Hide Time
    QPushButton* Nextquestion;
    QPushButton* pause;
    QPushButton* quit;
    QPushButton* Command1;      // End Section
    QPushButton* helpbutt;
    QTimer Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPreview(QKeyEvent* event);
    void runningTick();
    void schedule();
    void applyScreen(const TestScreen& s);
    int ask(const QString& prompt, int style, const QString& title);
    void endSection();

    void answerClicked(int v);
    void nextQuestionClicked();
    void pauseClicked();
    void hideTimeClicked();
    void quitClicked();
    void endSectionClicked();
    void helpClicked();
    void enterPressed();
    void resetNextButton();
    void clearCircles();

    ScreenSet& screens_;
    TestScreen screen_;  // what the display step wants
    TestScreen shown_;   // what the controls show
    bool loaded_ = false;
    bool applied_ = false;
    bool ended_ = false;
};
