#pragma once
// The introduction screen: title, instructions, the Test Velomark skill level, Press to Start and
// Review Prior Test. Its Load is where the program's own logic starts.

#include "ui/scaledscreen.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ScreenSet;
struct SharedRecord;
enum class SkillLevel : int;

class IntroductionScreen : public ScaledScreen {
    Q_OBJECT
public:
    explicit IntroductionScreen(ScreenSet& screens);

    // Designed 9480 x 6465 twips; the time allowed stands below the skill levels, to 7440, and
    // Change Test below it, to 7980.
    static constexpr double designedWidth = 9480, designedHeight = 7980;

    // The introduction's Load: its texts and buttons by test kind. The screen stays hidden until
    // the splash ends.
    void load();
    // The texts of the test in use (title, instructions), again after Change Test chose another.
    void showTest();
    // Applies the level and the time allowed that are chosen to a record.
    void applyChoices(SharedRecord& m) const;

    QLabel* titleLabel;
    QPushButton* instructionsButton;
    QPushButton* velomarkButton;
    QPushButton* howToBuyButton;
    QPushButton* startButton;            // Press to Start
    QPushButton* reviewPriorTestButton;  // Review Prior Test
    QPushButton* pastResultsButton;      // Past Results: the history of attempts
    QPushButton* practiceButton;         // Practice: questions by type, missed or never asked
    QPushButton* changeTestButton;       // Change Test: the grid of the series' tests
    QLabel* skillLevelNote;
    QRadioButton* highOption;
    QRadioButton* mediumOption;
    QRadioButton* lowOption;
    QButtonGroup* timeAllowedGroup;  // ids are the time allowed in %: 100, 150, 200
    QRadioButton* standardTimeOption;
    QRadioButton* timeAndAHalfOption;
    QRadioButton* doubleTimeOption;
    QPlainTextEdit* introductionBox;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showText(QPushButton* highlighted, const QString& text);
    void applyLevel(SkillLevel level);
    void applyTimeAllowed(int percent);
    void pressToStart();

    ScreenSet& screens_;
    bool shownOnce_ = false;
    SkillLevel level_{1};  // the level in force (Medium until one is chosen)
};
