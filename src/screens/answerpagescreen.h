#pragma once
// The answer page: the grid of answers, right answers and times, the score, the column help,
// the explanations, Save Test, printing and Quit. The numbers and texts come from src/results.

#include "ui/scaledscreen.h"

#include <QWidget>

#include <array>

class BreakdownView;
class PaceChartView;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ScreenSet;

namespace widgets {
class FigureView;
class WrapButton;
}

class AnswerPageScreen : public ScaledScreen {
    Q_OBJECT
public:
    explicit AnswerPageScreen(ScreenSet& screens);

    // The answer page's Load: builds the whole page once from the record and the bank. Every
    // record shown gets a page of its own.
    void load();

    struct Row {
        QLabel* number;
        QLabel* yourAnswer;
        QLabel* rightAnswer;
        QLabel* time;  // time taken and its ratio to the pace
        QPushButton* explanationButton;
    };
    std::array<Row, 42> rows;  // rows[1] .. rows[41]
    QLabel* columnHeadings;
    QFrame* headingRule;
    QPlainTextEdit* scoreBox;  // the score text
    QLabel* groupScoreLabel;
    QLabel* timeAllowedLabel;  // shown when the time allowed was extended
    QPushButton* downloadMoreButton;
    widgets::WrapButton* helpToggleButton;  // How to use this page / Clear Help
    QPushButton* printScreenButton;         // Print Screen
    QPushButton* saveTestButton;            // Save Test
    QPushButton* quitButton;                // Quit
    QPushButton* pastResultsButton;         // back to the history, for an attempt opened from it
    QPushButton* practiceButton;            // Practice at once, of this run's test
    QPushButton* backButton;                // Back to Introduction, also on Esc
    QPushButton* printTextAreaButton;       // Print Text Area
    QPushButton* printAllButton;            // Print All Explanations: the review sheet
    QPlainTextEdit* helpBox;                // the help text
    QPlainTextEdit* explanationBox;         // the explanation text
    QWidget* circleFigure;
    QWidget* rectangleFigure;  // above the circle, which shows as a semicircle on its top
    widgets::FigureView* figurePicture;  // the test's picture, drawn at the size it shows

    void showExplanation(int n);
    void toggleHelp();
    void togglePaceChart();
    void toggleBreakdown();
    void saveTest();
    void printTextArea();
    void printScreen();
    void printAllExplanations();
    void quit();
    void downloadMore();

    QPushButton* paceChartButton;
    PaceChartView* paceChart;  // in the text area's place while it shows
    QPushButton* breakdownButton;
    BreakdownView* breakdown;  // in the text area's place while it shows

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void rescaled() override;

private:
    // Puts the pace chart and the breakdown away (the one of them that shows).
    void hideCharts();
    // Shows the pace chart or the breakdown where the help and the explanations show.
    void showInTextArea(QWidget* view, QPushButton* button, QWidget* focus);

    ScreenSet& screens_;
    bool quitting_ = false;
};
