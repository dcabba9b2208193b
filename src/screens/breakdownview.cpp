/*
 * Shows a Breakdown as a table by question type and difficulty, a line on the longest run of wrong
 * answers, and a horizontal bar chart of the share right by type, stacked in one vertical layout.
 * The constructor builds the three widgets once. setBreakdown refills all three on each call and
 * puts the summary text on each for screen readers. applyFonts, the ScaledView override, sets
 * fonts and row heights from textFont and factor. setBreakdown calls it last so that new rows and
 * bar labels get the scaled fonts.
 */
#include "breakdownview.h"

#include "pacechartview.h"
#include "ui/widgets.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Numbers are right-aligned and text left-aligned, both centred vertically.
QTableWidgetItem* cell(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    return item;
}

}  // namespace

BreakdownView::BreakdownView(QWidget* parent) : ScaledView(parent)
{
    setObjectName(QStringLiteral("breakdown"));
    // The table has five columns (name, asked, right, percent, mean time ratio); setBreakdown adds
    // the rows.
    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName(QStringLiteral("breakdownTable"));
    table_->setAccessibleName(QStringLiteral("Breakdown by question type and difficulty"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Question type"), QStringLiteral("Asked"),
                                       QStringLiteral("Right"), QStringLiteral("% right"),
                                       QStringLiteral("Mean time ratio")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::TabFocus);
    table_->setWordWrap(false);
    // The name column takes the width left over, and the four number columns fit their contents.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c)
        table_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    run_ = new QLabel(this);
    run_->setObjectName(QStringLiteral("wrongRunLabel"));
    run_->setWordWrap(true);
    run_->setTextFormat(Qt::PlainText);

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Share right by question type"));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart_ = new QChartView(chart, this);
    chart_->setObjectName(QStringLiteral("breakdownChart"));
    chart_->setAccessibleName(QStringLiteral("Share right by question type"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setFocusPolicy(Qt::TabFocus);  // a screen reader reaches it and hears its description

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The table and the chart share the spare height in a 5 to 6 ratio, while the run label takes
    // only its own height.
    layout->addWidget(table_, 5);
    layout->addWidget(run_);
    layout->addWidget(chart_, 6);
    widgets::setBack(this, widgets::white);
}

void BreakdownView::setBreakdown(const Breakdown& b)
{
    const QString summary = breakdownSummary(b);
    setAccessibleName(QStringLiteral("Breakdown"));
    setAccessibleDescription(summary);
    table_->setAccessibleDescription(summary);
    chart_->setAccessibleDescription(summary);

    // The types, then a heading row and the tiers.
    table_->setRowCount(0);
    // add appends one row at the end; both the type lines and the tier lines go through it, so
    // they share the same columns.
    const auto add = [this](const BreakdownLine& l) {
        const int r = table_->rowCount();
        table_->insertRow(r);
        table_->setItem(r, 0, cell(l.name, false));
        table_->setItem(r, 1, cell(QString::number(l.asked), true));
        table_->setItem(r, 2, cell(QString::number(l.right), true));
        table_->setItem(r, 3, cell(QStringLiteral("%1%").arg(l.percent()), true));
        const auto ratio = l.meanRatio();
        // A line with no mean ratio shows "-"; otherwise the ratio is shown to one decimal, for
        // example 0.84 as "0.8".
        table_->setItem(r, 4, cell(ratio ? QString::number(*ratio, 'f', 1) : QStringLiteral("-"), true));
    };
    for (const BreakdownLine& l : b.byType)
        add(l);
    const int heading = table_->rowCount();
    table_->insertRow(heading);
    auto* tiers = cell(QStringLiteral("By difficulty"), false);
    QFont bold = table_->font();
    bold.setBold(true);
    tiers->setFont(bold);
    table_->setItem(heading, 0, tiers);
    // The heading row spans all five columns in bold between the two parts. With 4 type lines it
    // is row 4 and the tiers start at row 5.
    table_->setSpan(heading, 0, 1, 5);
    for (const BreakdownLine& l : b.byTier)
        add(l);

    // The text depends on the length of the run. A run of 3 from question 7 reads "questions 7 to
    // 9", a run of 1 means no two wrong answers in a row, and any other value means none was
    // wrong.
    run_->setText(b.longestWrongRun >= 2 ? QStringLiteral("Longest run of wrong answers: %1, questions %2 to %3.")
                                               .arg(b.longestWrongRun)
                                               .arg(b.longestWrongRunFrom)
                                               .arg(b.longestWrongRunFrom + b.longestWrongRun - 1)
                  : b.longestWrongRun == 1 ? QStringLiteral("No two wrong answers came in a row.")
                                           : QStringLiteral("No answer was wrong."));

    QChart* chart = chart_->chart();
    // The chart is rebuilt on each call: clearChart runs on the old one before the new series and
    // axes go in.
    clearChart(chart);
    auto* share = new QBarSet(QStringLiteral("% right"));
    share->setColor(widgets::color(0x0000A000));
    // A category axis down the left counts from the bottom: the types go in from the last, so
    // they read from the top in the table's order.
    QStringList types;
    // For example, types A, B, C go in as C, B, A, and the bottom-up axis then shows A at the top.
    for (auto l = b.byType.rbegin(); l != b.byType.rend(); ++l) {
        types << l->name;
        *share << l->percent();
    }
    // Bars across, the types' names down the left: a long name has the chart's width, not a bar's.
    auto* bars = new QHorizontalBarSeries;
    bars->append(share);
    bars->setLabelsVisible(true);
    // Qt replaces @value with each bar's value, so a label reads like "75%".
    bars->setLabelsFormat(QStringLiteral("@value%"));
    chart->addSeries(bars);
    auto* axis = new QBarCategoryAxis;
    axis->append(types);
    chart->addAxis(axis, Qt::AlignLeft);
    // The percent axis always spans 0 to 100, whatever the data, so bars compare across sittings.
    QCategoryAxis* percent = fittedAxis(chart, QStringLiteral("% right"), AxisSpan{0, 100});
    chart->addAxis(percent, Qt::AlignBottom);
    // Qt needs both the series and the axes on the chart before attaching, which is why the
    // attaching comes last.
    bars->attachAxis(axis);
    bars->attachAxis(percent);
    applyFonts();
}

void BreakdownView::applyFonts()
{
    const QFont text = textFont();
    table_->setFont(text);
    table_->horizontalHeader()->setFont(text);
    // The row height is the text's line height plus 6 pixels times factor; for example, a height
    // of 16 at factor 1.5 gives rows of 25.
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(text).height() + qRound(6 * factor()));
    run_->setFont(text);
    scaleChart(chart_->chart(), factor());
    // Label fonts are set per bar set on the series already in the chart, so a later call after a
    // rescale reaches them too.
    for (QAbstractSeries* s : chart_->chart()->series())
        if (auto* bars = qobject_cast<QHorizontalBarSeries*>(s))
            for (QBarSet* set : bars->barSets())
                set->setLabelFont(text);
}
