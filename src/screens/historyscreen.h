#pragma once
// Past Results: every finished section in a table, newest first and sortable by any column, a
// chart of the section score by attempt, and buttons to open, delete and export attempts. The
// lines come from the history store a page at a time (AttemptTableModel).

#include "ui/scaledscreen.h"

class AttemptTableModel;
class HistoryExport;
class QChartView;
class QLabel;
class QPushButton;
class QTableView;
class ScreenSet;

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
    QChartView* scoreChart;
    QPushButton* openButton;
    QPushButton* deleteButton;
    QPushButton* exportButton;
    QPushButton* backButton;

    AttemptTableModel* model() const { return model_; }

    void openSelected();
    void deleteSelected();
    void exportAll();
    void back();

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
    void sizeColumns();

    ScreenSet& screens_;
    AttemptTableModel* model_ = nullptr;
    HistoryExport* export_ = nullptr;  // the export running, if one is
};
