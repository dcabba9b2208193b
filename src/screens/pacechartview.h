#pragma once
// The pace chart on the answer page: two views of the section against the Test Velomark's
// schedule. Above, each answered question's time as a bar (green right, red wrong) with the time
// its position was allotted as a line; below, the elapsed time at each answer against the
// schedule's, with the section's time limit. The numbers come from paceSeries.

#include "results/axisticks.h"
#include "results/pacechart.h"

#include <QWidget>

class QCategoryAxis;
class QChart;
class QChartView;

// Takes a chart's series and axes away, to draw it anew; removing an axis hands it back to us.
void clearChart(QChart* chart);
// A chart at factor f: its texts in the designed 8.25-point sans serif of the pages (titles
// bold), and no more room around it than its margins of 2 pixels at the designed size.
void scaleChart(QChart* chart, double f);

// What an axis of the charts shows: values from `low` to `high`, ticked within them and `pad`
// beyond them at either end or, `widen`ed, over the whole steps that cover them; a tick's value
// less `shift` is its place on the axis (the bar of question n stands at n - 1).
struct AxisSpan {
    double low = 0, high = 1;
    AxisUnit unit = AxisUnit::Count;
    bool widen = false;
    double pad = 0;
    double shift = 0;
};
// A labelled axis of `chart` whose ticks follow the room it has: whenever the plot area changes
// (a new size, new fonts) they are chosen again by fittingTicks, so that no label is cut.
QCategoryAxis* fittedAxis(QChart* chart, const QString& title, const AxisSpan& span);

// A view of the answer page and Past Results whose texts follow its screen's factor: a new factor
// applies its fonts again.
class ScaledView : public QWidget {
public:
    using QWidget::QWidget;
    // Text sizes for the screen's factor.
    void setFactor(double f);

protected:
    double factor() const { return factor_; }
    // The pages' texts: the designed 8.25-point Arial at the factor.
    QFont textFont() const;
    virtual void applyFonts() = 0;

private:
    double factor_ = 1.0;
};

class PaceChartView : public ScaledView {
public:
    explicit PaceChartView(QWidget* parent);

    // Draws the section's series; says in words what it shows (accessible name and description).
    void setSeries(const PaceSeries& series);

    QChartView* perQuestion() const { return perQuestion_; }
    QChartView* overSection() const { return overSection_; }

private:
    void applyFonts() override;

    QChartView* perQuestion_;
    QChartView* overSection_;
};
