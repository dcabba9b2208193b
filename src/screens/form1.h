#pragma once
// The introduction screen: title, instructions, the Test Velomark skill level, Press to Start and
// Review Prior Test. Its Load is where the program's own logic starts.

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ScreenSet;
enum class SkillLevel : int;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(ScreenSet& screens);

    // The introduction's Load: its texts and buttons by test kind. The screen stays hidden until
    // the splash ends.
    void load();

    QLabel* Label1;
    QPushButton* helpbutt;
    QPushButton* velomarkbutt;
    QPushButton* hintsbutt;
    QPushButton* Command4;  // Press to Start
    QPushButton* Command1;  // Review Prior Test
    QLabel* Label3;
    QRadioButton* high;
    QRadioButton* medium;
    QRadioButton* low;
    QPlainTextEdit* Text2;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showText(QPushButton* highlighted, const QString& text);
    void applyLevel(SkillLevel level);
    void pressToStart();

    ScreenSet& screens_;
    bool shownOnce_ = false;
};
