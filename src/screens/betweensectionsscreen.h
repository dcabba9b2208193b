#pragma once
// Between two sections of a full test: which section comes next and how long it is, and a break
// of up to ten minutes with its clock counting down. Continue (or Enter) starts the next section
// at any moment; it starts by itself when the break is over.

#include "ui/scaledscreen.h"

#include <QTimer>

class QLabel;
class QPushButton;
class ScreenSet;

class BetweenSectionsScreen : public ScaledScreen {
    Q_OBJECT
public:
    explicit BetweenSectionsScreen(ScreenSet& screens);

    static constexpr double designedWidth = 9480, designedHeight = 4800;

    void load() {}
    // The texts of the break before the section the full test is at, and its clock at `now`.
    void showBreak();
    // The clock's caption at the break's seconds left.
    void showClock(double secondsLeft);

    QLabel* titleLabel;       // "Full GRE Test 1"
    QLabel* doneLabel;        // the section just finished
    QLabel* nextLabel;        // the section to come, and its length
    QLabel* breakNote;        // what the break is
    QLabel* breakClockLabel;  // "Break: 9:41 left"
    QPushButton* continueButton;
    QTimer tickTimer;         // the break's clock, and its end

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ScreenSet& screens_;
};
