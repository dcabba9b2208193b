#pragma once
// The answer page: the grid of answers, right answers and times, the score, the column help,
// the explanations, Save Test, printing and Quit. The numbers and texts come from src/results.

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ScreenSet;

namespace vb {
class WrapButton;
}

class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(ScreenSet& screens);

    // The answer page's Load: builds the whole page once from the record and the bank.
    void load();

    struct Row {
        QLabel* number;
        QLabel* ans;
        QLabel* rans;
        QLabel* sec;
        QPushButton* exp;
    };
    std::array<Row, 42> rows;  // rows[1] .. rows[41]
    QLabel* Label44;
    QFrame* Line3;
    QPlainTextEdit* Text1;     // the score text
    QLabel* scoretext;
    QPushButton* getmore;
    vb::WrapButton* Command2;  // How to use this page / Clear Help
    QPushButton* Command5;     // Print Screen
    QPushButton* Command3;     // Save Test
    QPushButton* Command1;     // Quit
    QPushButton* Command4;     // Print Text Area
    QPlainTextEdit* Text2;     // the help text
    QPlainTextEdit* expq;      // the explanation text
    QWidget* Shape1;
    QWidget* Shape2;
    QLabel* test1q9pic;

    void showExplanation(int n);
    void toggleHelp();
    void saveTest();
    void printTextArea();
    void printScreen();
    void quit();
    void downloadMore();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ScreenSet& screens_;
    bool quitting_ = false;
};
