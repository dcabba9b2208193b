#pragma once
// The breakdown on the answer page: a table of the answers by question type and by difficulty,
// the longest run of wrong answers, and a bar chart of the share right by type. The numbers come
// from breakdownOf; the words for a screen reader from breakdownSummary.

#include "pacechartview.h"
#include "results/breakdown.h"

#include <QWidget>

class QChartView;
class QLabel;
class QTableWidget;

class BreakdownView : public ScaledView {
public:
    explicit BreakdownView(QWidget* parent);

    void setBreakdown(const Breakdown& b);

    QTableWidget* table() const { return table_; }
    QChartView* chart() const { return chart_; }
    QLabel* runLabel() const { return run_; }

private:
    void applyFonts() override;

    QTableWidget* table_;
    QLabel* run_;
    QChartView* chart_;
};
