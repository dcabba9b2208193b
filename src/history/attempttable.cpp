/*
 * Presents the attempt history as a Qt table model that reads rows from the store a page of 100 at
 * a time. It keeps the four pages used most recently, in a list ordered by last use. reload and
 * sort drop every page and read the count again, so any pointer that line returned before them no
 * longer holds. The free functions turn section scores into spoken summaries and into chart
 * points, averaging runs of attempt numbers. exportHistory reserves a unique CSV name, writes
 * through a QSaveFile, and deletes the reserved file if it fails or is stopped. HistoryExport runs
 * that export on a thread of its own, passing cancellation through an atomic flag and reporting
 * the result once the thread ends.
 */
#include "attempttable.h"

#include "bank/bank.h"
#include "results/answerpage.h"
#include "state/testkinds.h"

#include "state/uniquefile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <algorithm>

AttemptTableModel::AttemptTableModel(const HistoryStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store)
{
    // Reading the count here means a view attached straight away already sees every row.
    reload();
}

void AttemptTableModel::reload()
{
    // The reset brackets the clearing, so views let go of their indexes before the pages, and the
    // pointers into them, are gone.
    beginResetModel();
    pages_.clear();
    error_.clear();
    count_ = store_.count(&error_);
    endResetModel();
}

int AttemptTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

int AttemptTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const AttemptRow* AttemptTableModel::line(int row) const
{
    if (row < 0 || row >= count_)
        return nullptr;
    const int page = row / pageSize;
    auto it = std::find_if(pages_.begin(), pages_.end(), [page](const Page& p) { return p.number == page; });
    if (it != pages_.end()) {
        // The front of the list is always the page used last, so the back is the one evicted.
        pages_.splice(pages_.begin(), pages_, it);  // moves the node: its lines stay where they are
    } else {
        // The page used longest ago goes: it is off the screen, and read again if it comes back.
        if (pages_.size() >= pagesKept)
            pages_.pop_back();
        // sortColumn_ reaches the store as its integer value cast to AttemptOrder; descending is
        // passed as a flag.
        pages_.push_front({page, store_.rows(static_cast<AttemptOrder>(sortColumn_),
                                             sortOrder_ == Qt::DescendingOrder, page * pageSize, pageSize, &error_)});
    }
    const std::vector<AttemptRow>& lines = pages_.front().lines;
    const std::size_t at = static_cast<std::size_t>(row % pageSize);
    return at < lines.size() ? &lines[at] : nullptr;  // short: deleted meanwhile by another copy
}

qint64 AttemptTableModel::idAt(int row) const
{
    const AttemptRow* l = line(row);
    return l ? l->id : 0;
}

int AttemptTableModel::rowOf(qint64 id, int near) const
{
    // Rows are tried outward, alternating below and above. For near 150, rows 50 to 250 are
    // checked, spanning pages 0 to 2, which all fit within pagesKept. At distance 0 the same row
    // is checked twice.
    for (int distance = 0; distance <= pageSize; ++distance)
        for (int row : {near - distance, near + distance})
            if (row >= 0 && row < count_ && idAt(row) == id)
                return row;
    return -1;
}

QString AttemptTableModel::cellText(const AttemptRow& row, Column column)
{
    static const char* const levels[] = {"Low", "Medium", "High"};
    switch (column) {
        case Finished:
            return row.finished.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        case Section:
            return sectionTitle(row.testkind);
        case Test:
            return QString::number(row.testnumber);
        case SkillLevel:
            // The clamp keeps an out-of-range skill level from indexing past the three names.
            return QString::fromLatin1(levels[std::clamp(row.skilllevel, 0, 2)]);
        case TimeAllowed:
            return timeAllowanceName(row.timepercent);
        case SectionScore:
            return QString::number(shownScore(row.testkind, row.sectscore));
        case Percentile:
            return QStringLiteral("%1%").arg(row.percentile);
        case Right:
            return QStringLiteral("%1 of %2").arg(row.correct).arg(row.answered);
        case MeanRatio:
            // An attempt without a ratio shows an empty cell.
            return row.meanRatio ? QString::number(*row.meanRatio, 'f', 2) : QString();
        case ColumnCount:
            break;
    }
    return QString();
}

QStringList AttemptTableModel::widestTexts(Column column)
{
    // Digits are all of one width in the fonts the screens use; the words are every one a cell
    // can show.
    switch (column) {
        case Finished:
            return {QStringLiteral("0000-00-00 00:00")};
        case Section: {
            // The sections the program carries: no other is recorded, nor opened.
            QStringList titles;
            // Lists one title per carried test, so a section carried by several tests appears once
            // for each.
            for (const CarriedTest& t : carriedTests())
                titles << sectionTitle(t.testkind);
            return titles;
        }
        case Test:
            return {QStringLiteral("00")};
        case SkillLevel:
            return {QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")};
        case TimeAllowed: {
            QStringList names;
            for (const int percent : timeAllowances)
                names << timeAllowanceName(percent);
            return names;
        }
        case SectionScore:
            return {QStringLiteral("000")};
        case Percentile:
            return {QStringLiteral("000%")};
        case Right:
            return {QStringLiteral("00 of 00")};
        case MeanRatio:
            return {QStringLiteral("00.00")};
        case ColumnCount:
            break;
    }
    return {};
}

QVariant AttemptTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == Finished ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    // Other roles return here, before line, so asking for them fetches no page.
    if (role != Qt::DisplayRole && role != IdRole)
        return {};
    const AttemptRow* l = line(index.row());
    if (!l)
        return {};
    if (role == IdRole)
        return l->id;
    return cellText(*l, static_cast<Column>(index.column()));
}

QVariant AttemptTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The longer headings take two lines, so that all nine columns fit the screen's width.
    static const char* const names[] = {"Finished",       "Section",    "Test",               "Skill level",        "Time allowed",
                                        "Section\nscore", "Percentile", "Right of\nanswered", "Mean time\nratio"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(names[section]);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

void AttemptTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    sortColumn_ = static_cast<Column>(column);
    sortOrder_ = order;
    // The new order takes effect only through the pages that reload discards and line reads again.
    reload();
}

QString scoreSummary(const std::vector<int>& scores)
{
    if (scores.empty())
        return QStringLiteral("No attempts yet.");
    const int best = *std::max_element(scores.begin(), scores.end());
    if (scores.size() == 1)
        return QStringLiteral("One attempt, section score %1.").arg(scores.front());
    // For scores 150, 155, 160, 158 this reads "4 attempts: the first scored 150, the latest 158,
    // the best 160."
    return QStringLiteral("%1 attempts: the first scored %2, the latest %3, the best %4.")
        .arg(scores.size())
        .arg(scores.front())
        .arg(scores.back())
        .arg(best);
}

std::vector<std::pair<double, double>> scorePoints(const SectionScores& section, int run)
{
    std::vector<std::pair<double, double>> points;
    // A run of 0 or less is treated as 1, which gives one point per attempt.
    run = std::max(1, run);
    const auto& scores = section.scores;  // oldest first
    for (std::size_t i = 0; i < scores.size();) {
        // With run 10, attempt numbers 1 to 10 fall in window 0 and 11 to 20 in window 1. Scores
        // (3,150), (7,160), (12,155) give the points (5,155) and (12,155). Each window must be
        // contiguous, so the scores must be ordered by number; the inner loop always takes at
        // least one score, so n is never 0.
        const int window = (scores[i].first - 1) / run;
        double numbers = 0, sum = 0;
        int n = 0;
        for (; i < scores.size() && (scores[i].first - 1) / run == window; ++i, ++n) {
            numbers += scores[i].first;
            sum += scores[i].second;
        }
        points.emplace_back(numbers / n, sum / n);
    }
    return points;
}

QString sectionsSummary(const std::vector<SectionScores>& sections)
{
    const auto scoresOf = [](const SectionScores& s) {
        std::vector<int> scores;
        for (const auto& [number, score] : s.scores)
            scores.push_back(score);
        return scores;
    };
    // With no sections or only one, the summary carries no section title.
    if (sections.size() <= 1)
        return scoreSummary(sections.empty() ? std::vector<int>{} : scoresOf(sections.front()));
    QStringList parts;
    for (const SectionScores& s : sections)
        parts << QStringLiteral("%1: %2").arg(sectionTitle(s.testkind), scoreSummary(scoresOf(s)));
    return parts.join(QLatin1Char(' '));
}

bool exportHistory(const QString& historyPath, const QString& folder, const QDateTime& localNow,
                   const ExportProgress& progress, QString* written, QString* error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("The history could not be exported: the folder %1 could not be created.").arg(folder);
        return false;
    }
    QString why;
    const QString stem =
        QStringLiteral("GRE history %1").arg(localNow.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
    // The name is taken (made, empty) first: another export in the same second gets the next one.
    const QString path = uniqueFilePath(folder, stem, QStringLiteral(".csv"), &why);
    if (path.isEmpty()) {
        *error = QStringLiteral("The history could not be exported to %1: %2").arg(folder, why);
        return false;
    }
    bool stopped = false;
    // watch records whether the caller asked to stop, so a stop is not reported as a failure. With
    // no progress callback, it never stops.
    const ExportProgress watch = [&](int done, int total) {
        stopped = progress && !progress(done, total);
        return !stopped;
    };
    QSaveFile file(path);
    // Unbuffered, so that a short write is seen here rather than lost at commit.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        HistoryStore::exportCsv(historyPath, &file, watch, &why) && file.commit()) {
        *written = path;
        return true;
    }
    // A reason given by exportCsv comes first; only without one is the file's own error used.
    if (why.isEmpty() && !stopped)
        why = file.errorString();
    // Cancelling discards the QSaveFile's temporary file, so nothing partial replaces the reserved
    // name.
    file.cancelWriting();
    QFile::remove(path);  // the empty file that held the name
    // After a stop, *error is left just as the caller passed it in.
    if (!stopped)
        *error = QStringLiteral("The history could not be exported to %1: %2").arg(path, why);
    return false;
}

HistoryExport::HistoryExport(const QString& historyPath, const QString& folder, const QDateTime& localNow,
                             QObject* parent)
    : QObject(parent), historyPath_(historyPath), folder_(folder), localNow_(localNow)
{
}

HistoryExport::~HistoryExport()
{
    // Cancelling first makes the next progress call return false, so the wait below ends sooner.
    cancel();
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void HistoryExport::start()
{
    // A second start is ignored, so finished is emitted at most once.
    if (thread_)
        return;  // one export an object
    thread_ = QThread::create([this] {
        int shown = -1;
        const ExportProgress progress = [this, &shown](int done, int total) {
            // Done times 100 is computed in 64 bits so that it cannot overflow. For 3 of 7 this
            // gives 42; a total of 0 counts as 100.
            const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
            if (percent != shown) {
                shown = percent;
                Q_EMIT progressed(done, total);  // queued to the receivers' thread
            }
            // The flag is checked on every call, not only when a signal goes out.
            return !cancelled_.load();
        };
        // written_ and error_ are set on the worker thread and read only after it has finished.
        exportHistory(historyPath_, folder_, localNow_, progress, &written_, &error_);
    });
    // With this as the context object, the lambda runs on this object's thread once the worker has
    // ended.
    connect(thread_, &QThread::finished, this, [this] { Q_EMIT finished(written_, error_); });
    thread_->start();
}

void HistoryExport::cancel()
{
    // An atomic store, so the worker's load sees it from whichever thread calls this.
    cancelled_ = true;
}
