#include "historyscreen.h"

#include "fulltest/fulltestsequence.h"
#include "history/attempttable.h"
#include "history/historystore.h"
#include "pacechartview.h"
#include "results/answerpage.h"
#include "screenset.h"
#include "state/testkinds.h"
#include "trendview.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>

namespace {

const QString sansSerif = QStringLiteral("MS Sans Serif");
const QString title = QStringLiteral("Past Results");

// The table's columns in twips at the designed size, as far as the table has room for them: each
// is never narrower than its heading, sort arrow and cells need; the last column takes what is left.
constexpr double columnWidths[] = {1500, 1380, 690, 1110, 1410, 1170, 1170, 1320};
// Points a line of the score chart at most: about one for every three pixels of its plot on a
// full-screen window.
constexpr int mostScorePoints = 400;

// The table's headings, with room for the sort arrow beside the one heading that shows it. Qt 6.4
// keeps that room (the heading's height and a margin) beside every heading, which over nine
// columns of two-line headings is more than the screen has; the style draws the arrow only in
// the sorted column.
class HistoryHeader : public QHeaderView {
public:
    explicit HistoryHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        if (!model() || (isSortIndicatorShown() && logicalIndex == sortIndicatorSection()))
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        // The heading alone, measured as QHeaderView measures it (in bold).
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        QFont bold = font();
        bold.setBold(true);
        option.fontMetrics = QFontMetrics(bold);
        option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

QPushButton* button(QWidget* parent, const char* name, const QString& caption, double top)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    widgets::setFont(b, widgets::font(sansSerif, 8.25));
    widgets::setFace(b, widgets::buttonFace);
    widgets::place(b, 8640, top, 2070, 375);
    return b;
}

}  // namespace

HistoryScreen::HistoryScreen(ScreenSet& screens) : ScaledScreen(designedWidth, designedHeight), screens_(screens)
{
    setObjectName(QStringLiteral("historyScreen"));
    setWindowTitle(QStringLiteral("PAST RESULTS: every section you finished"));
    widgets::setBack(this, widgets::lightGrey);
    widgets::setFont(canvas(), widgets::font(sansSerif, 8.25));
    resize(twips::toPx(designedWidth), twips::toPx(designedHeight));

    titleLabel = new QLabel(title, canvas());
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setTextFormat(Qt::PlainText);
    widgets::setFont(titleLabel, widgets::font(QStringLiteral("Arial"), 17.25, true));
    widgets::place(titleLabel, 120, 0, 6855, 375);
    widgets::fitText(titleLabel);

    summaryLabel = new QLabel(canvas());
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setTextFormat(Qt::PlainText);
    summaryLabel->setWordWrap(true);
    summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);  // an error's words can be copied
    widgets::place(summaryLabel, 120, 420, 10590, 480);

    attemptTable = new QTableView(canvas());
    attemptTable->setObjectName(QStringLiteral("attemptTable"));
    attemptTable->setHorizontalHeader(new HistoryHeader(attemptTable));
    attemptTable->setAccessibleName(QStringLiteral("Your attempts"));
    attemptTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    attemptTable->setSelectionMode(QAbstractItemView::SingleSelection);
    attemptTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    attemptTable->setTabKeyNavigation(false);  // Tab goes on to the buttons
    attemptTable->setWordWrap(false);
    attemptTable->verticalHeader()->hide();
    attemptTable->horizontalHeader()->setStretchLastSection(true);
    attemptTable->horizontalHeader()->setHighlightSections(false);
    attemptTable->setSortingEnabled(true);
    attemptTable->installEventFilter(this);
    QPalette white = attemptTable->palette();
    white.setColor(QPalette::Base, widgets::color(widgets::white));
    attemptTable->setPalette(white);
    widgets::setFont(attemptTable, widgets::font(sansSerif, 8.25));
    widgets::place(attemptTable, 120, 960, 10590, 2280);

    fullTestTable = new QTableWidget(0, 6, canvas());
    fullTestTable->setObjectName(QStringLiteral("fullTestTable"));
    fullTestTable->setAccessibleName(QStringLiteral("Your full tests"));
    fullTestTable->setHorizontalHeaderLabels({QStringLiteral("Full test"), QStringLiteral("Finished"),
                                              QStringLiteral("Time allowed"), QStringLiteral("GRE Verbal"),
                                              QStringLiteral("GRE Math"), QStringLiteral("GRE Analytical")});
    fullTestTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    fullTestTable->setSelectionMode(QAbstractItemView::SingleSelection);
    fullTestTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fullTestTable->setTabKeyNavigation(false);
    fullTestTable->setWordWrap(false);
    fullTestTable->verticalHeader()->hide();
    // Six columns of about the same width share the table's: none is ever narrower than its text.
    fullTestTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    fullTestTable->horizontalHeader()->setHighlightSections(false);
    fullTestTable->setPalette(white);
    widgets::setFont(fullTestTable, widgets::font(sansSerif, 8.25));
    widgets::place(fullTestTable, 120, 3360, 10590, 960);
    // A full test's score report, as Open Attempt shows a section's page.
    connect(fullTestTable, &QTableWidget::activated, this, [this](const QModelIndex& index) {
        if (index.row() < 0 || index.row() >= int(fullTests_.size()))
            return;
        const FullTestRow& row = fullTests_[index.row()];
        hide();
        screens_.showScoreReport(row.id, row.testnumber, row.timepercent);
    });

    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    scoreChart = new QChartView(chart, canvas());
    scoreChart->setObjectName(QStringLiteral("scoreChart"));
    scoreChart->setAccessibleName(QStringLiteral("Section score by attempt"));
    scoreChart->setRenderHint(QPainter::Antialiasing);
    scoreChart->setFocusPolicy(Qt::TabFocus);  // a screen reader reaches it and hears its description
    widgets::place(scoreChart, 120, 4440, 8400, 2940);

    openButton = button(canvas(), "openButton", QStringLiteral("&Open Attempt"), 4440);
    openButton->setToolTip(QStringLiteral("Show the answer page of the chosen attempt (Enter)"));
    deleteButton = button(canvas(), "deleteButton", QStringLiteral("&Delete Attempt"), 4920);
    deleteButton->setToolTip(QStringLiteral("Delete the chosen attempt from your history (Delete)"));
    exportButton = button(canvas(), "exportButton", QStringLiteral("E&xport to CSV"), 5400);
    exportButton->setToolTip(QStringLiteral("Write every attempt to a CSV file in your documents folder"));
    trendsButton = button(canvas(), "trendsButton", QStringLiteral("Trends by &Type"), 5880);
    trendsButton->setToolTip(
        QStringLiteral("The share right of each question type by attempt, and your weakest type lately"));
    backButton = button(canvas(), "backButton", QStringLiteral("&Back"), 7005);
    backButton->setToolTip(QStringLiteral("Back to the introduction (Esc)"));

    trendView = new TrendView(canvas());
    widgets::place(trendView, 120, 4440, 8400, 2940);
    trendView->hide();

    setTabOrder(attemptTable, fullTestTable);
    setTabOrder(fullTestTable, openButton);
    setTabOrder(openButton, deleteButton);
    setTabOrder(deleteButton, exportButton);
    setTabOrder(exportButton, trendsButton);
    setTabOrder(trendsButton, backButton);
    setTabOrder(backButton, scoreChart);

    connect(openButton, &QPushButton::clicked, this, &HistoryScreen::openSelected);
    connect(deleteButton, &QPushButton::clicked, this, &HistoryScreen::deleteSelected);
    connect(exportButton, &QPushButton::clicked, this, &HistoryScreen::exportAll);
    connect(backButton, &QPushButton::clicked, this, &HistoryScreen::back);
    connect(trendsButton, &QPushButton::clicked, this, [this] { showTrends(!trendView->isVisible()); });
    // Enter and a double click open the attempt.
    connect(attemptTable, &QTableView::activated, this, &HistoryScreen::openSelected);
}

HistoryScreen::~HistoryScreen() = default;

void HistoryScreen::load()
{
    model_ = new AttemptTableModel(*screens_.history(), this);
    attemptTable->setModel(model_);
    attemptTable->horizontalHeader()->setSortIndicator(model_->sortColumn(), model_->sortOrder());
    connect(attemptTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryScreen::updateButtons);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        selectRow(0);
        updateButtons();
    });
    // Read again, the lines may need other widths (and a reset model forgets them).
    connect(model_, &QAbstractItemModel::modelReset, this, &HistoryScreen::sizeColumns);
    rescaled();
}

void HistoryScreen::refresh()
{
    // Back from an opened attempt, the same attempt stays chosen and the list where it was, so
    // that Enter opens what the student sees chosen.
    const int row = selectedRow();
    const qint64 chosen = row >= 0 ? model_->idAt(row) : 0;
    const int scrolled = attemptTable->verticalScrollBar()->value();
    model_->reload();  // chooses the newest
    if (const int again = chosen ? model_->rowOf(chosen, row) : -1; again >= 0) {
        selectRow(again);
        attemptTable->doItemsLayout();  // the scroll range of the reloaded lines, now
        attemptTable->verticalScrollBar()->setValue(scrolled);
    }
    drawChart();
    if (trendView->isVisible())
        drawTrends();
    fillFullTests();
    const HistoryStore& store = *screens_.history();
    const int n = model_->rowCount();
    QString summary;
    if (!store.isOpen())
        summary = QStringLiteral("Your history cannot be shown. %1").arg(store.notice());
    else if (!model_->error().isEmpty())
        summary = QStringLiteral("Your history (%1) could not be read: %2").arg(store.path(), model_->error());
    else if (n == 0)
        summary = QStringLiteral("No attempts yet: every section you finish is kept here.");
    else
        summary = QStringLiteral("%1. Choose one and press Open Attempt (or Enter) to see its answer page.")
                      .arg(n == 1 ? QStringLiteral("One attempt") : QStringLiteral("%1 attempts").arg(n));
    summaryLabel->setText(summary);
    exportButton->setEnabled(store.isOpen() && n > 0);
    attemptTable->setFocus(Qt::OtherFocusReason);
}

int HistoryScreen::selectedRow() const
{
    const QModelIndexList rows = attemptTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void HistoryScreen::selectRow(int row)
{
    if (model_->rowCount() == 0)
        return;
    row = std::clamp(row, 0, model_->rowCount() - 1);
    attemptTable->setCurrentIndex(model_->index(row, 0));
    attemptTable->selectRow(row);
}

void HistoryScreen::updateButtons()
{
    const bool chosen = selectedRow() >= 0;
    openButton->setEnabled(chosen);
    deleteButton->setEnabled(chosen);
}

void HistoryScreen::drawChart()
{
    const std::vector<SectionScores> sections = screens_.history()->scoresBySection();
    QChart* chart = scoreChart->chart();
    clearChart(chart);
    int attempts = 0;
    for (const SectionScores& section : sections)
        attempts = std::max(attempts, section.scores.empty() ? 0 : section.scores.back().first);
    // More points than the plot has pixels would only blur the lines and slow the drawing.
    const int run = pooledRun(attempts, mostScorePoints);
    chart->setTitle(run > 1 ? QStringLiteral("Section score by attempt, oldest first (%1 attempts a point)").arg(run)
                            : QStringLiteral("Section score by attempt, oldest first"));
    scoreChart->setAccessibleDescription(sectionsSummary(sections));
    // One line a section, each in a colour of its own, named in the legend.
    static const quint32 colours[5] = {0x00008000, 0x00808000, 0x000060C0, 0x00C00000, 0x00800080};
    int low = 200, high = 800;  // the GRE's scale
    std::vector<QLineSeries*> lines;
    for (const SectionScores& section : sections) {
        auto* line = new QLineSeries;
        line->setName(sectionTitle(section.testkind));
        line->setPen(QPen(widgets::color(colours[std::clamp(section.testkind, 0, 4)]), 2));
        line->setPointsVisible(section.scores.size() <= 60);  // dots while they can be told apart
        for (const auto& [number, score] : section.scores) {
            low = std::min(low, score);
            high = std::max(high, score);
        }
        QList<QPointF> points;
        for (const auto& [number, score] : scorePoints(section, run))
            points.append(QPointF(number, score));
        line->replace(points);
        chart->addSeries(line);
        lines.push_back(line);
    }
    // Named in a legend when there is more than one; a single line is the chart's title.
    chart->legend()->setVisible(sections.size() > 1);
    chart->legend()->setAlignment(Qt::AlignRight);
    // Whole attempts, and half an attempt beyond the first and the last, so that a lone
    // attempt's dot stands clear of the axes; the score's scale a little beyond its ends too.
    const double last = std::max(1, attempts);
    QCategoryAxis* attemptAxis =
        fittedAxis(chart, QStringLiteral("Attempt"), AxisSpan{1, last, AxisUnit::Count, false, 0.5});
    chart->addAxis(attemptAxis, Qt::AlignBottom);
    QCategoryAxis* score =
        fittedAxis(chart, QStringLiteral("Section score"),
                   AxisSpan{double(low), double(high), AxisUnit::Count, false, (double(high) - low) / 40});
    chart->addAxis(score, Qt::AlignLeft);
    for (QLineSeries* line : lines) {
        line->attachAxis(attemptAxis);
        line->attachAxis(score);
    }
    scaleChart(chart, factor());
}

void HistoryScreen::showTrends(bool shown)
{
    if (shown)
        drawTrends();
    trendView->setVisible(shown);
    scoreChart->setVisible(!shown);
    trendsButton->setText(shown ? QStringLiteral("Score &Chart") : QStringLiteral("Trends by &Type"));
    trendsButton->setToolTip(
        shown ? QStringLiteral("The section score of every attempt")
              : QStringLiteral("The share right of each question type by attempt, and your weakest type lately"));
}

void HistoryScreen::drawTrends()
{
    QString error;
    // The trends of the section in use, as Practice is: each section's types are its own, and
    // one chart has the room the types' names need. Only that section's are read.
    trendView->setTrends(screens_.history()->typeTrends(screens_.config().testkind, &error));
    if (!error.isEmpty())
        trendView->weakestLabel()->setText(QStringLiteral("The trends could not be read: %1").arg(error));
    trendView->setFactor(factor());
    if (!trendView->charts().empty())
        setTabOrder(backButton, trendView->charts().front());
}

void HistoryScreen::rescaled()
{
    const double f = factor();
    if (trendView)
        trendView->setFactor(f);
    sizeColumns();
    attemptTable->verticalHeader()->setDefaultSectionSize(attemptTable->fontMetrics().height() + qRound(6 * f));
    fullTestTable->verticalHeader()->setDefaultSectionSize(fullTestTable->fontMetrics().height() + qRound(6 * f));

    scaleChart(scoreChart->chart(), f);
}

void HistoryScreen::sizeColumns()
{
    // Each column holds its heading with the sort arrow and the widest text its cells can show
    // (known without reading a line, so a history of any size is sized alike and at once), and
    // as much of its designed width beyond that as the table has room for; the last column
    // stretches over what is left. So every column shows whole at every factor.
    QHeaderView* header = attemptTable->horizontalHeader();
    QStyle* style = attemptTable->style();
    // A cell's size as the view's delegate works it out, for a text of our choosing.
    QStyleOptionViewItem cellOption;
    cellOption.initFrom(attemptTable);
    cellOption.font = attemptTable->font();
    cellOption.fontMetrics = QFontMetrics(cellOption.font);
    cellOption.features = QStyleOptionViewItem::HasDisplay;
    cellOption.displayAlignment = Qt::AlignCenter;
    const int grid = attemptTable->showGrid() ? 1 : 0;
    const int columns = header->count();
    std::vector<int> needed(static_cast<std::size_t>(columns)), extra(needed.size());
    int neededAll = 0, extraAll = 0;
    for (int c = 0; c < columns; ++c) {
        int cell = 0;
        for (const QString& text : AttemptTableModel::widestTexts(static_cast<AttemptTableModel::Column>(c))) {
            cellOption.text = text;
            cell = std::max(
                cell,
                style->sizeFromContents(QStyle::CT_ItemViewItem, &cellOption, QSize(), attemptTable).width() + grid);
        }
        const int need = std::max(header->sectionSizeHint(c), cell);
        const int designed = c < int(std::size(columnWidths))
                                 ? widgets::scaledRect(QRect(0, 0, twips::toPx(columnWidths[c]), 1), factor()).width()
                                 : 0;
        needed[c] = need;
        extra[c] = std::max(0, designed - need);
        neededAll += need;
        extraAll += extra[c];
    }
    // The room inside the frame, less a vertical scroll bar's width: the lines beyond the first
    // screenful have one.
    const int room = attemptTable->contentsRect().width() -
                     style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, attemptTable->verticalScrollBar());
    const double share = extraAll > 0 ? std::clamp(double(room - neededAll) / extraAll, 0.0, 1.0) : 0.0;
    for (int c = 0; c < columns; ++c)
        header->resizeSection(c, needed[c] + static_cast<int>(extra[c] * share));
}

void HistoryScreen::openSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    screens_.openAttempt(model_->idAt(row));
}

void HistoryScreen::deleteSelected()
{
    const int row = selectedRow();
    const AttemptRow* line = model_->line(row);
    if (!line)
        return;
    const QString prompt =
        QStringLiteral("Delete the attempt of %1 (section score %2) from your history? It cannot be brought back.")
            .arg(AttemptTableModel::cellText(*line, AttemptTableModel::Finished),
                 AttemptTableModel::cellText(*line, AttemptTableModel::SectionScore));
    Platform& platform = screens_.platform();
    if (platform.msgBox(this, prompt, msgbox::YesNoQuestion | msgbox::DefaultNo, QStringLiteral("Delete Attempt")) !=
        msgbox::Yes)
        return;
    QString error;
    if (!screens_.history()->remove(line->id, &error)) {
        platform.msgBox(this, QStringLiteral("The attempt could not be deleted: %1").arg(error), msgbox::OkInfo, title);
        return;
    }
    refresh();
    selectRow(row);  // the next older attempt, or the last
}

void HistoryScreen::exportAll()
{
    if (export_)
        return;  // one at a time; its progress dialog stands over the screen meanwhile
    Platform& platform = screens_.platform();
    const QString caption = QStringLiteral("Export to CSV");
    // On a thread of its own: ten thousand attempts take a second or more, and the window stays live.
    export_ = new HistoryExport(screens_.history()->path(), platform.documentsFolder(), platform.utcNow().toLocalTime(),
                                this);
    auto* progress = new QProgressDialog(QStringLiteral("Writing every attempt to a CSV file..."),
                                         QStringLiteral("Cancel"), 0, 0, this);
    progress->setObjectName(QStringLiteral("exportProgress"));
    progress->setWindowTitle(caption);
    progress->setWindowModality(Qt::WindowModal);  // shown, never exec'd: nothing waits on it
    progress->setMinimumDuration(400);             // a short export shows none
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    connect(export_, &HistoryExport::progressed, progress, [progress](int done, int total) {
        progress->setMaximum(total);
        progress->setValue(done);
    });
    connect(progress, &QProgressDialog::canceled, export_, &HistoryExport::cancel);
    connect(export_, &HistoryExport::finished, this,
            [this, progress, caption](const QString& written, const QString& error) {
                progress->close();
                progress->deleteLater();
                export_->deleteLater();
                export_ = nullptr;
                Platform& platform = screens_.platform();
                if (!written.isEmpty())
                    platform.msgBox(this, QStringLiteral("Every attempt was written to %1.").arg(written),
                                    msgbox::OkInfo, caption);
                else if (!error.isEmpty())
                    platform.msgBox(this, error, msgbox::OkInfo, caption);
                // Cancelled: the student knows, and nothing was written.
            });
    export_->start();
}

void HistoryScreen::back()
{
    hide();
    screens_.backToIntroduction();
}

bool HistoryScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == attemptTable && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteSelected();
        return true;
    }
    return ScaledScreen::eventFilter(watched, event);
}

void HistoryScreen::keyPressEvent(QKeyEvent* event)
{
    // Esc goes back, from whichever control has the focus (none of them uses it).
    if (event->key() == Qt::Key_Escape) {
        back();
        return;
    }
    ScaledScreen::keyPressEvent(event);
}

void HistoryScreen::closeEvent(QCloseEvent* event)
{
    // Closing the window goes back, as a dialog's would: the program ends from the other screens.
    event->ignore();
    back();
}

void HistoryScreen::fillFullTests()
{
    QString error;
    fullTests_ = screens_.history()->fullTests(&error);
    fullTestTable->setRowCount(int(fullTests_.size()));
    for (int r = 0; r < int(fullTests_.size()); ++r) {
        const FullTestRow& row = fullTests_[r];
        QStringList cells{fullTestTitle(row.testnumber),
                          QLocale().toString(row.finished.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm")),
                          timeAllowanceName(row.timepercent)};
        for (int k = 0; k < FullTestSequence::sectionCount; ++k)
            cells << (row.attempts[k] ? QString::number(shownScore(FullTestSequence::kinds[k], row.scores[k]))
                                      : QStringLiteral("-"));
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            fullTestTable->setItem(r, c, item);
        }
    }
}
