#include "pacechartview.h"

#include "ui/widgets.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor green = widgets::color(0x0000A000);
const QColor red = widgets::color(0x000000D0);
const QColor blue = widgets::color(0x00C00000);

// A time axis labelled in minutes and seconds, at a step that keeps some six labels.
QCategoryAxis* timeAxis(double top, const QString& title)
{
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    static const int steps[] = {10, 15, 30, 60, 120, 300, 600, 900};
    int step = steps[0];
    for (int s : steps)
        if (top / s <= 7) {
            step = s;
            break;
        }
    const double end = std::ceil(std::max(top, 1.0) / step) * step;
    axis->setRange(0, end);
    for (int v = 0; v <= end; v += step)
        axis->append(minutesAndSeconds(v), v);
    return axis;
}

QChartView* chartView(QWidget* parent, const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFocusPolicy(Qt::TabFocus);  // a screen reader user can reach it and hear its description
    return view;
}

}  // namespace

PaceChartView::PaceChartView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paceChart"));
    perQuestion_ = chartView(this, QStringLiteral("Time on each question against its allotted time"));
    perQuestion_->setObjectName(QStringLiteral("perQuestionChart"));
    overSection_ = chartView(this, QStringLiteral("Elapsed time against the Test Velomark's pace"));
    overSection_->setObjectName(QStringLiteral("overSectionChart"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(perQuestion_);
    layout->addWidget(overSection_);
    widgets::setBack(this, widgets::white);
}

void PaceChartView::setSeries(const PaceSeries& s)
{
    const QString summary = paceSummary(s);
    setAccessibleName(QStringLiteral("Pace chart"));
    setAccessibleDescription(summary);
    perQuestion_->setAccessibleName(QStringLiteral("Time on each question"));
    perQuestion_->setAccessibleDescription(summary);
    overSection_->setAccessibleName(QStringLiteral("Elapsed time against the pace"));
    overSection_->setAccessibleDescription(summary);

    // Per question: one stacked bar series with a right and a wrong set, so each question has one
    // bar in its colour; the allotted time as a line over the same categories.
    QChart* chart = perQuestion_->chart();
    clearChart(chart);
    auto* right = new QBarSet(QStringLiteral("Right"));
    auto* wrong = new QBarSet(QStringLiteral("Wrong"));
    auto* open = new QBarSet(QStringLiteral("Not answered"));
    right->setColor(green);
    wrong->setColor(red);
    open->setColor(widgets::color(0x00A0A0A0));
    auto* allotted = new QLineSeries;
    allotted->setName(QStringLiteral("Allotted time"));
    allotted->setPen(QPen(blue, 2));
    QStringList categories;
    double top = 0;
    // The question left on screen when the section ended has a grey bar of its own.
    std::vector<PacePoint> shown = s.points;
    if (s.unanswered)
        shown.push_back(*s.unanswered);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const PacePoint& p = shown[i];
        const bool answered = i < s.points.size();
        categories << QString::number(p.position);
        *right << (answered && p.right ? p.seconds : 0);
        *wrong << (answered && !p.right ? p.seconds : 0);
        *open << (answered ? 0 : p.seconds);
        allotted->append(static_cast<double>(i), p.allotted);
        top = std::max({top, double(p.seconds), p.allotted});
    }
    auto* bars = new QStackedBarSeries;
    bars->append(right);
    bars->append(wrong);
    if (s.unanswered)
        bars->append(open);
    else
        delete open;
    chart->addSeries(bars);
    chart->addSeries(allotted);
    auto* questions = new QBarCategoryAxis;
    questions->setTitleText(QStringLiteral("Question"));
    questions->append(categories);
    chart->addAxis(questions, Qt::AlignBottom);
    QCategoryAxis* time = timeAxis(top, QStringLiteral("Time (m:ss)"));
    chart->addAxis(time, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(questions);
        series->attachAxis(time);
    }

    // Over the section: the student's elapsed time at each answer and the schedule's, with the
    // time limit; positions never reached are left out of the student's line.
    chart = overSection_->chart();
    clearChart(chart);
    auto* yours = new QLineSeries;
    yours->setName(QStringLiteral("Your time"));
    yours->setPen(QPen(red, 2));
    yours->setPointsVisible(true);
    yours->append(0, 0);
    for (const PacePoint& p : shown)
        yours->append(p.position, p.elapsed);  // to the section's real end
    auto* pace = new QLineSeries;
    pace->setName(QStringLiteral("Test Velomark pace"));
    pace->setPen(QPen(blue, 2));
    for (std::size_t k = 0; k < s.schedule.size(); ++k)
        pace->append(static_cast<double>(k), s.schedule[k]);
    const double last = std::max<double>(1, static_cast<double>(s.schedule.size()) - 1);
    auto* limit = new QLineSeries;
    limit->setName(QStringLiteral("Time limit"));
    limit->setPen(QPen(widgets::color(0x00404040), 1.5, Qt::DashLine));
    limit->append(0, s.sectionSeconds);
    limit->append(last, s.sectionSeconds);
    chart->addSeries(pace);
    chart->addSeries(yours);
    chart->addSeries(limit);
    auto* positions = new QValueAxis;
    positions->setTitleText(QStringLiteral("Question"));
    positions->setRange(0, last);
    positions->setLabelFormat(QStringLiteral("%d"));
    positions->setTickCount(static_cast<int>(last) / 5 + 1);
    chart->addAxis(positions, Qt::AlignBottom);
    double highest = s.sectionSeconds;
    for (const PacePoint& p : shown)
        highest = std::max(highest, p.elapsed);
    QCategoryAxis* elapsed = timeAxis(highest, QStringLiteral("Elapsed (m:ss)"));
    chart->addAxis(elapsed, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(positions);
        series->attachAxis(elapsed);
    }
    applyFonts();
}

void PaceChartView::setFactor(double f)
{
    if (f == factor_)
        return;
    factor_ = f;
    applyFonts();
}

void clearChart(QChart* chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

void scaleChartFonts(QChart* chart, double f)
{
    const QFont text = widgets::scaledFont(widgets::font(QStringLiteral("Arial"), 8.25), f);
    QFont title = text;
    title.setBold(true);
    chart->setTitleFont(title);
    chart->legend()->setFont(text);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsFont(text);
        axis->setTitleFont(text);
    }
}

void PaceChartView::applyFonts()
{
    for (QChartView* view : {perQuestion_, overSection_})
        scaleChartFonts(view->chart(), factor_);
}
