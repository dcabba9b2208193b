#pragma once
// The score report after the last section of a full test: each section's score with its
// percentile, questions answered and right, time used against time allowed and its weakest
// question type; a button to each section's answer page, Print, and Back to Introduction (Esc).

#include "fulltest/scorereport.h"
#include "ui/scaledscreen.h"

#include <array>

class QLabel;
class QPushButton;
class ScreenSet;

class ScoreReportScreen : public ScaledScreen {
    Q_OBJECT
public:
    explicit ScoreReportScreen(ScreenSet& screens);

    static constexpr double designedWidth = 12060, designedHeight = 6240;

    void load() {}
    // Shows a report; `date` as the student reads it.
    void showReport(const ScoreReport& report, const QString& date);
    const ScoreReport& report() const { return report_; }

    QLabel* titleLabel;     // "SCORE REPORT"
    QLabel* subtitleLabel;  // the full test, its date and the time allowed
    std::array<QLabel*, 7> headings{};
    struct Row {
        QLabel* section;
        QLabel* score;
        QLabel* percentile;
        QLabel* answered;
        QLabel* right;
        QLabel* timeUsed;
        QLabel* weakestType;
        QPushButton* answerPageButton;  // the section's answer page
    };
    std::array<Row, 3> rows{};
    QPushButton* printButton;
    QPushButton* backButton;  // Back to Introduction (Esc)

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void print();

    ScreenSet& screens_;
    ScoreReport report_;
    QString date_;
};
