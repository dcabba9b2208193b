#include "pacechartview.h"

#include "ui/widgets.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHash>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor green = widgets::color(0x0000A000);
const QColor red = widgets::color(0x000000D0);
const QColor blue = widgets::color(0x00C00000);

// Texts in a font measured as Qt Charts measures its labels and titles: a text item with a
// margin of half a pixel. One document lays them all out, each text once.
class ChartText {
public:
    explicit ChartText(const QFont& font)
    {
        document_.setDocumentMargin(0.5);
        document_.setDefaultFont(font);
    }
    QSizeF size(const QString& text)
    {
        if (const auto known = sizes_.constFind(text); known != sizes_.cend())
            return *known;
        document_.setPlainText(text);
        return sizes_[text] = document_.size();
    }

private:
    QTextDocument document_;
    QHash<QString, QSizeF> sizes_;
};

// Labels an axis with the ticks that fit it (see fittedAxis); it goes with its axis.
class TickFitter : public QObject {
public:
    TickFitter(QChart* chart, QCategoryAxis* axis, const AxisSpan& span)
        : QObject(axis), chart_(chart), axis_(axis), span_(span)
    {
    }
    void fit(const QRectF& plot);

private:
    QChart* chart_;
    QCategoryAxis* axis_;
    AxisSpan span_;
};

void TickFitter::fit(const QRectF& plot)
{
    const bool across = axis_->orientation() == Qt::Horizontal;
    // Before the chart is laid out, a few ticks; the layout that follows fits them.
    const double length = plot.isEmpty() ? 0 : across ? plot.width() : plot.height();
    ChartText labels(axis_->labelsFont());
    const auto extent = [&](const QString& text) {
        const QSizeF size = labels.size(text);
        return across ? size.width() : size.height();
    };
    // Each label has its part of the axis less 4 pixels on either side.
    const AxisTicks t =
        length > 0 ? fittingTicks(span_.low, span_.high, span_.unit, span_.widen, LabelRoom{length, 1, 8}, extent)
                   : axisTicks(span_.low, span_.high, 4, span_.unit, span_.widen);
    const double min = t.from - span_.pad - span_.shift, max = t.to + span_.pad - span_.shift;
    // The title goes along the axis (a vertical one's turned): where it cannot be whole, the
    // chart's own title says what the axis shows.
    const bool titleFits = length <= 0 || ChartText(axis_->titleFont()).size(axis_->titleText()).width() <= length;
    if (axis_->isTitleVisible() != titleFits)
        axis_->setTitleVisible(titleFits);
    // A label stands centred on its tick, and Qt Charts makes no room for the half of the last one
    // that reaches past the plot: the chart's right margin does (its left one is the usual).
    if (across && length > 0 && !t.values.empty() && max > min) {
        const double past =
            extent(t.labels.back()) / 2 - (max - (t.values.back() - span_.shift)) / (max - min) * length;
        QMargins margins = chart_->margins();
        const int right = std::max(margins.left(), static_cast<int>(std::ceil(past)) + 1);
        if (margins.right() != right) {
            margins.setRight(right);
            chart_->setMargins(margins);
        }
    }
    const QStringList texts(t.labels.begin(), t.labels.end());
    if (texts == axis_->categoriesLabels())
        return;
    for (const QString& old : axis_->categoriesLabels())
        axis_->remove(old);
    axis_->setRange(min, max);
    axis_->setStartValue(min);
    for (std::size_t i = 0; i < t.values.size(); ++i)
        axis_->append(t.labels[i], t.values[i] - span_.shift);
}

QChartView* chartView(QWidget* parent, const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFocusPolicy(Qt::TabFocus);  // a screen reader user can reach it and hear its description
    return view;
}

}  // namespace

PaceChartView::PaceChartView(QWidget* parent) : ScaledView(parent)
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
    double top = 0;
    // The question left on screen when the section ended has a grey bar of its own.
    std::vector<PacePoint> shown = s.points;
    if (s.unanswered)
        shown.push_back(*s.unanswered);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const PacePoint& p = shown[i];
        const bool answered = i < s.points.size();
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
    // The bars stand at 0, 1, 2 ...: question n's at n - 1, labelled at the steps that fit.
    const double shownBars = static_cast<double>(shown.size());
    QCategoryAxis* questions = fittedAxis(chart, QStringLiteral("Question"),
                                          AxisSpan{1, std::max(shownBars, 1.0), AxisUnit::Count, false, 0.5, 1});
    questions->setGridLineVisible(false);  // a line through every labelled bar would hide it
    chart->addAxis(questions, Qt::AlignBottom);
    QCategoryAxis* time =
        fittedAxis(chart, QStringLiteral("Time (m:ss)"), AxisSpan{0, std::max(top, 1.0), AxisUnit::Seconds, true});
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
    pace->setName(QStringLiteral("Velomark pace"));  // the title names it in full; the legend has little room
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
    QCategoryAxis* positions = fittedAxis(chart, QStringLiteral("Question"), AxisSpan{0, last});
    chart->addAxis(positions, Qt::AlignBottom);
    double highest = s.sectionSeconds;
    for (const PacePoint& p : shown)
        highest = std::max(highest, p.elapsed);
    QCategoryAxis* elapsed =
        fittedAxis(chart, QStringLiteral("Elapsed (m:ss)"), AxisSpan{0, highest, AxisUnit::Seconds, true});
    chart->addAxis(elapsed, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(positions);
        series->attachAxis(elapsed);
    }
    applyFonts();
}

void ScaledView::setFactor(double f)
{
    if (f == factor_)
        return;
    factor_ = f;
    applyFonts();
}

QFont ScaledView::textFont() const
{
    return widgets::scaledFont(widgets::font(QStringLiteral("Arial"), 8.25), factor_);
}

QCategoryAxis* fittedAxis(QChart* chart, const QString& title, const AxisSpan& span)
{
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto* fitter = new TickFitter(chart, axis, span);
    QObject::connect(chart, &QChart::plotAreaChanged, fitter, &TickFitter::fit);
    fitter->fit(QRectF());
    return axis;
}

void clearChart(QChart* chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

void scaleChart(QChart* chart, double f)
{
    const QFont text = widgets::scaledFont(widgets::font(QStringLiteral("Arial"), 8.25), f);
    QFont title = text;
    title.setBold(true);
    chart->setTitleFont(title);
    chart->legend()->setFont(text);
    // Qt's own margins and rounded background are a fixed 9 pixels and more at every size: at
    // small factors they would leave the plot and its labels no room.
    const int margin = static_cast<int>(std::lround(2 * f));
    chart->setMargins(QMargins(margin, margin, margin, margin));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsFont(text);
        axis->setTitleFont(text);
        // Labels of another size may need other ticks, even where the plot area stays.
        if (auto* fitter = axis->findChild<TickFitter*>(QString(), Qt::FindDirectChildrenOnly))
            fitter->fit(chart->plotArea());
    }
}

void PaceChartView::applyFonts()
{
    for (QChartView* view : {perQuestion_, overSection_})
        scaleChart(view->chart(), factor());
}
