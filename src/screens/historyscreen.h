#pragma once
// Past Results: every finished section in a table, newest first and sortable by any column, a
// chart of the section score by attempt or, in its place, of the share right by question type,
// and buttons to open, delete and export attempts. The lines come from the history store a page
// at a time (AttemptTableModel). Under the table, the full tests, a line each with its three
// scores.

#include "history/historystore.h"
#include "ui/scaledscreen.h"

#include <vector>

class AttemptTableModel;
class HistoryExport;
class QChartView;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class ScreenSet;
class TrendView;

class HistoryScreen : public ScaledScreen {
    Q_OBJECT
public:
    explicit HistoryScreen(ScreenSet& screens);
    ~HistoryScreen() override;

    static constexpr double designedWidth = 10830, designedHeight = 7500;

    void load();
    // Reads the history again (another copy of the program may have recorded meanwhile) and
    // selects the newest attempt.
    void refresh();

    QLabel* titleLabel;
    QLabel* summaryLabel;  // how many attempts, and where they are kept
    QTableView* attemptTable;
    // The full tests, one line each with its three scores; Enter or a double click shows its
    // score report.
    QTableWidget* fullTestTable;
    QChartView* scoreChart;
    QPushButton* openButton;
    QPushButton* deleteButton;
    QPushButton* exportButton;
    QPushButton* trendsButton;  // Trends by Type, or Score Chart while the trends show
    QPushButton* backButton;
    TrendView* trendView = nullptr;  // the share right by question type, in the score chart's place

    AttemptTableModel* model() const { return model_; }

    void openSelected();
    void deleteSelected();
    void exportAll();
    void back();
    // The trends by question type in the chart's place (read afresh), or the score chart again.
    void showTrends(bool shown);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void rescaled() override;

private:
    int selectedRow() const;
    void selectRow(int row);
    void updateButtons();
    void drawChart();
    void drawTrends();
    void sizeColumns();
    void fillFullTests();

    ScreenSet& screens_;
    AttemptTableModel* model_ = nullptr;
    HistoryExport* export_ = nullptr;  // the export running, if one is
    std::vector<FullTestRow> fullTests_;  // the lines of fullTestTable
};
