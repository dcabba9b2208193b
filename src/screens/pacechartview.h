#pragma once
// The pace chart on the answer page: two views of the section against the Test Velomark's
// schedule. Above, each answered question's time as a bar (green right, red wrong) with the time
// its position was allotted as a line; below, the elapsed time at each answer against the
// schedule's, with the section's time limit. The numbers come from paceSeries.

#include "results/pacechart.h"

#include <QWidget>

class QChart;
class QChartView;

// Takes a chart's series and axes away, to draw it anew; removing an axis hands it back to us.
void clearChart(QChart* chart);
// A chart's texts in the designed 8.25-point sans serif of the pages (titles bold), at factor f.
void scaleChartFonts(QChart* chart, double f);

class PaceChartView : public QWidget {
public:
    explicit PaceChartView(QWidget* parent);

    // Draws the section's series; says in words what it shows (accessible name and description).
    void setSeries(const PaceSeries& series);
    // Text sizes for the screen's factor.
    void setFactor(double f);

    QChartView* perQuestion() const { return perQuestion_; }
    QChartView* overSection() const { return overSection_; }

private:
    void applyFonts();

    QChartView* perQuestion_;
    QChartView* overSection_;
    double factor_ = 1.0;
};
