#include "trendview.h"

#include "pacechartview.h"
#include "ui/widgets.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QVBoxLayout>

namespace {

// A colour a type, in the order of the kind's types.
constexpr quint32 lineColours[] = {0x00C00000, 0x000000D0, 0x0000A000, 0x0000A5FF, 0x00800080, 0x00606060};
// Points a line at most: about one for every two pixels of the plot on a full-screen window.
constexpr int mostPoints = 500;

}  // namespace

TrendView::TrendView(QWidget* parent) : ScaledView(parent)
{
    setObjectName(QStringLiteral("trends"));
    weakest_ = new QLabel(this);
    weakest_->setObjectName(QStringLiteral("weakestLabel"));
    weakest_->setTextFormat(Qt::PlainText);
    weakest_->setWordWrap(true);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(weakest_);
    widgets::setBack(this, widgets::white);
    setAccessibleName(QStringLiteral("Share right by question type"));
}

void TrendView::setTrends(const std::vector<KindTrend>& trends)
{
    for (QChartView* view : charts_)
        delete view;
    charts_.clear();
    QStringList weakest, summaries;
    for (const KindTrend& k : trends) {
        if (const QString w = weakestText(k); !w.isEmpty())
            weakest << w;
        summaries << trendSummary(k);
        auto* chart = new QChart;
        chart->setTitle(QStringLiteral("%1: share right by question type").arg(kindName(k.testkind)));
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->legend()->setAlignment(Qt::AlignRight);  // the types' names have the plot's height
        auto* view = new QChartView(chart, this);
        view->setObjectName(QStringLiteral("trendChart%1").arg(k.testkind));
        view->setAccessibleName(QStringLiteral("Share right by question type, %1").arg(kindName(k.testkind)));
        view->setAccessibleDescription(summaries.back());
        view->setRenderHint(QPainter::Antialiasing);
        view->setFocusPolicy(Qt::TabFocus);  // a screen reader reaches it and hears its description
        // More points than the plot has pixels would only blur the lines and slow the drawing.
        const int run = pooledRun(k.attempts, mostPoints);
        if (run > 1)
            chart->setTitle(chart->title() + QStringLiteral(" (%1 attempts a point)").arg(run));
        std::size_t colour = 0;
        for (const TrendLine& l : k.lines) {
            auto* line = new QLineSeries;
            line->setName(l.type);
            line->setPen(QPen(widgets::color(lineColours[colour++ % std::size(lineColours)]), 2));
            line->setPointsVisible(k.attempts <= 60);  // dots while they can be told apart
            QList<QPointF> points;
            for (const ChartPoint& p : chartPoints(l, run))
                points.append(QPointF(p.attempt, p.percent));
            line->replace(points);
            chart->addSeries(line);
        }
        // Whole attempts, half an attempt beyond the first and the last, as the score chart has them.
        QCategoryAxis* attempts =
            fittedAxis(chart, QStringLiteral("Attempt"),
                       AxisSpan{1, std::max(1.0, double(k.attempts)), AxisUnit::Count, false, 0.5});
        chart->addAxis(attempts, Qt::AlignBottom);
        QCategoryAxis* percent =
            fittedAxis(chart, QStringLiteral("% right"), AxisSpan{0, 100, AxisUnit::Count, false, 2.5});
        chart->addAxis(percent, Qt::AlignLeft);
        for (QAbstractSeries* s : chart->series()) {
            s->attachAxis(attempts);
            s->attachAxis(percent);
        }
        layout_->addWidget(view, 1);
        charts_.push_back(view);
    }
    weakest_->setText(trends.empty() ? QStringLiteral("No attempts yet: the share right by question type shows here "
                                                      "once you finish a section.")
                      : weakest.isEmpty() ? QStringLiteral("Too few question types answered to name the weakest.")
                                          : weakest.join(QLatin1Char('\n')));
    setAccessibleDescription(summaries.isEmpty() ? weakest_->text() : summaries.join(QLatin1Char(' ')));
    applyFonts();
}

void TrendView::applyFonts()
{
    const QFont text = textFont();
    weakest_->setFont(text);
    const int margin = qRound(4 * factor());
    weakest_->setContentsMargins(margin, margin, margin, margin);
    for (QChartView* view : charts_)
        scaleChart(view->chart(), factor());
}
