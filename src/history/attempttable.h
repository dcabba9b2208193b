#pragma once
// The history's table and chart as plain logic: a table model over the store that fetches only
// the lines on show, sorts by asking the store, and says in words what the score chart shows.

#include "historystore.h"

#include <QAbstractTableModel>

#include <list>

#include <atomic>

class QThread;

class AttemptTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Finished, Section, Test, SkillLevel, TimeAllowed, SectionScore, Percentile, Right, MeanRatio, ColumnCount };
    static constexpr int IdRole = Qt::UserRole;  // the attempt's id, on every cell

    explicit AttemptTableModel(const HistoryStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // Reads the store again: after an attempt was deleted or recorded.
    void reload();
    // The line of row `row` (fetched if it was not), or nothing past the end. It stays valid until
    // the table is read again or sorted, and while its page is among the last few used.
    const AttemptRow* line(int row) const;
    qint64 idAt(int row) const;
    // The row of attempt `id`, looked for from row `near` outwards (a few attempts recorded or
    // deleted meanwhile move it a little); -1 when it is not within a page of there.
    int rowOf(qint64 id, int near) const;
    Column sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    QString error() const { return error_; }  // the store's last failure, if any

    // The texts of a line's cells, as the table shows them.
    static QString cellText(const AttemptRow& row, Column column);
    // The widest texts a column's cells can show: what the column must hold whatever lines are on
    // show, known without reading any.
    static QStringList widestTexts(Column column);

private:
    static constexpr int pageSize = 100;
    // The pages on show (a window shows fewer lines than a page, so at most two) and the ones
    // before and after, which rowOf looks through: a table scrolled through ten thousand attempts
    // keeps a few hundred lines, not all it has shown.
    static constexpr std::size_t pagesKept = 4;

    const HistoryStore& store_;
    int count_ = 0;
    Column sortColumn_ = Finished;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;  // newest first
    struct Page {
        int number;
        std::vector<AttemptRow> lines;
    };
    mutable std::list<Page> pages_;  // the last used first
    mutable QString error_;
};

// What the score chart shows, in words for a screen reader: how many attempts, the first, the
// latest and the best score.
QString scoreSummary(const std::vector<int>& shownScores);
// The points of a section's line on the score chart, as (attempt number, score): each attempt's
// own or, for `run` above 1, one for each run of `run` attempt numbers (1 to run, run + 1 to
// 2 run, ...) that holds any of the section's attempts, at their mean number and mean score. So a
// chart of ten thousand attempts draws as fast as one of a few hundred.
std::vector<std::pair<double, double>> scorePoints(const SectionScores& section, int run);
// scoreSummary section by section ("GRE Verbal: 4 attempts: ..."), or as scoreSummary when all are of
// one section.
QString sectionsSummary(const std::vector<SectionScores>& sections);

// Writes every attempt of the history at `historyPath` as CSV to a new file in `folder`, named for
// `localNow`, or for it and " (2)", " (3)", ... when that name is taken: a file already there is
// never written over. Says the file's path in `written`, or why it failed in `error`; a
// `progress` that returns false stops it, with `error` empty. Either way nothing is left in the
// folder but a complete export. Any thread may run it: it reads through a connection of its own.
bool exportHistory(const QString& historyPath, const QString& folder, const QDateTime& localNow,
                   const ExportProgress& progress, QString* written, QString* error);

// exportHistory on a thread of its own, so that the window it was asked from stays live.
class HistoryExport : public QObject {
    Q_OBJECT
public:
    HistoryExport(const QString& historyPath, const QString& folder, const QDateTime& localNow,
                  QObject* parent = nullptr);
    ~HistoryExport() override;  // stops an export still running and waits for its thread

    void start();
    void cancel();  // from any thread; the file is not written

Q_SIGNALS:
    // Now and then while it runs (at most once a percent), on the thread that started it.
    void progressed(int done, int total);
    // Once, at the end: the file written, or why not; both empty when it was cancelled.
    void finished(const QString& written, const QString& error);

private:
    QString historyPath_, folder_;
    QDateTime localNow_;
    std::atomic<bool> cancelled_{false};
    QThread* thread_ = nullptr;
    QString written_, error_;  // the thread's, read once it has ended
};
