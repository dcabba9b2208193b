#pragma once
// Past Results' trends: for each section kind in the history, a chart of the share right of each
// question type by attempt, one line a type, and the type weakest over the kind's last five
// attempts named above them. The numbers come from HistoryStore::typeTrends; the words for a
// screen reader from trendSummary.

#include "history/practicehistory.h"
#include "pacechartview.h"

#include <QWidget>

#include <vector>

class QChartView;
class QLabel;
class QVBoxLayout;

class TrendView : public ScaledView {
public:
    explicit TrendView(QWidget* parent);

    void setTrends(const std::vector<KindTrend>& trends);

    QLabel* weakestLabel() const { return weakest_; }
    const std::vector<QChartView*>& charts() const { return charts_; }

private:
    void applyFonts() override;

    QLabel* weakest_;
    QVBoxLayout* layout_;
    std::vector<QChartView*> charts_;  // one a section kind
};
