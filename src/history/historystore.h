#pragma once
// The history of attempts: every section that reached its answer page, kept in a SQLite database
// beside the saved-test file, with everything its answer page needs to be built again.
//
// Schema (PRAGMA user_version 6; docs/HISTORY.md tells more):
//   attempt(id, finished, testkind, testnumber, skilllevel, timepercent, ability, sectscore,
//           percentile, qcount, qnum, answered, correct, timeused, key UNIQUE, interrupted,
//           meanratio), indexed by finished and by (testkind, finished)
//   answer(attempt, position, askedindex, yourans, rightans, tminutes, tseconds, tpratio)
//   journal(key, testkind, testnumber, written, aside, ...): the sections running, or cut off
//   (version 3, with attempt.interrupted)
//   practice(id, answered, testkind, testnumber, bankindex, yourans, rightans, seconds, tpratio)
//   and typetally(attempt, type, asked, correct): practice answers, and each attempt's confirmed
//   answers counted by question type (version 4; practicehistory.h)
//   attempt.fulltest and fulltest(id, testnumber, ..., stage, section, done, sectionkey,
//   breakleft): the full test a section was given in, and each full test's state (version 6)
// One transaction an attempt; statements prepared with bound values only; WAL journal; a busy
// timeout, so that two copies of the program running at once both record. Only SQLite's own
// verdict of damage sets a file aside; a history that is locked, full, read-only or out of reach
// is left where it is, opened again on its next use, and the attempts it could not take wait in
// a spool beside it (history.sqlite.pending/) until it can.

#include "practicehistory.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
struct SectionJournal;
struct FullTestState;
class QSqlError;
struct SharedRecord;

inline constexpr int historySchemaVersion = 6;

// What an attempt's line in the history says: everything but its answers.
struct AttemptHeader {
    qint64 id = 0;
    QDateTime finished;  // UTC
    int testkind = 3;
    int testnumber = 1;
    int skilllevel = 1;   // 0 Low, 1 Medium, 2 High
    int timepercent = 100;
    double ability = 0;
    int sectscore = 0;    // 1..60; the GRE shows 200 + 10 x this
    int percentile = 0;
    int qcount = 0;
    int qnum = 0;
    int answered = 0;
    int correct = 0;
    int timeused = 0;     // seconds the section took, the question left on screen included
    int interrupted = 0;  // 1: ended after a crash, when the student chose not to take it up again
    QString fulltest;     // the full test it was a section of; empty for a section taken alone
};

struct Attempt : AttemptHeader {
    // Unique to the attempt (a UUID, given when it is first recorded): an attempt that waited in
    // the spool is added once, however often it is tried.
    QString key;
    struct Answer {
        std::optional<int> askedindex, yourans, rightans, tminutes, tseconds;
        std::optional<double> tpratio;
    };
    std::array<Answer, 42> answers;  // index = position 1..41
};

// A line of the history's table: the attempt's header and its answers' mean time ratio.
struct AttemptRow : AttemptHeader {
    std::optional<double> meanRatio;  // none when no question was answered
};

// The orders the history's table can be sorted in; ties go newest first.
enum class AttemptOrder { Finished, Section, Test, SkillLevel, TimeAllowed, SectionScore, Percentile, Right, MeanRatio };

// The scores of one section's attempts, for the chart's line of that section: each with its place
// among all attempts (1 the oldest of any section).
struct SectionScores {
    int testkind = 3;
    std::vector<std::pair<int, int>> scores;  // (attempt number, shown score), oldest first
};

// A full test in Past Results: its sections' attempts (by kind: GRE Verbal, Math, Analytical;
// 0 for one not taken) and their scores as shown.
struct FullTestRow {
    QString id;
    int testnumber = 1;
    int timepercent = 100;
    QDateTime finished;  // its last section's, UTC
    std::array<qint64, 3> attempts{};
    std::array<int, 3> scores{};
};

// An attempt as the record holds it when its answer page has been built (scores and right
// answers filled in).
Attempt attemptOf(const SharedRecord& m, const QDateTime& finished);

// Puts an attempt back into a record prepared by startProgram for its test: level, time allowed,
// the results and the bank, ready for its answer page. An attempt with a value no section could
// have left (the file is open to anyone with sqlite3) changes nothing and says which in `error`.
bool restoreAttempt(SharedRecord& m, const Attempt& a, QString* error);

// Called now and then while the CSV is written: how many attempts are written of how many.
// Returning false stops the export.
using ExportProgress = std::function<bool(int done, int total)>;

struct HistoryOptions {
    int busyTimeoutMs = 10000;  // how long to wait for a lock another copy of the program holds
    bool readOnly = false;      // open without ever writing, as a read-only disk would (tests)
};

class HistoryStore {
public:
    // Opens (creating) the database at `path`. A file SQLite calls damaged (SQLITE_CORRUPT,
    // SQLITE_NOTADB or a failing PRAGMA quick_check) is moved aside with its -wal and -shm files,
    // never deleted, and a new database is started (a file of more than a megabyte is checked on a
    // thread of its own once open, so that the window never waits on reading it whole, and set
    // aside at its next use when found damaged); one of a newer schema is left alone and
    // refused. Any other failure (locked, full, read-only, out of reach) leaves the file as it is,
    // and every later use tries to open it again. `notice` says what happened, for the student,
    // when it was anything but a plain open.
    explicit HistoryStore(const QString& path, HistoryOptions options = {});
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Open now; a history that could not be opened is tried again here.
    bool isOpen() const;
    QString notice() const { return notice_; }
    QString path() const { return path_; }
    // The folder where attempts wait that could not be recorded when they finished.
    static QString spoolFolder(const QString& historyPath);
    // Attempts are waiting in the spool of the history at `historyPath` (checked without opening it).
    static bool hasPending(const QString& historyPath);

    // Records an attempt in one transaction (first any that wait); returns its id. When the
    // history cannot take it now, the attempt is kept in the spool (or, when not even that can be
    // written, in memory until the program ends) to be recorded on a later use or start, and
    // nothing is returned, with `error` saying what happened and that it was kept.
    std::optional<qint64> record(const Attempt& a, QString* error);
    // Every attempt, newest first, with or without its answers; empty, with `error` set, when any
    // of it could not be read.
    std::vector<Attempt> attempts(bool withAnswers = false, QString* error = nullptr) const;
    std::optional<Attempt> attempt(qint64 id, QString* error = nullptr) const;
    // How many attempts there are, and a stretch of their lines in an order: enough for a table
    // that fetches only the lines it shows.
    int count(QString* error = nullptr) const;
    std::vector<AttemptRow> rows(AttemptOrder order, bool descending, int offset, int limit,
                                 QString* error = nullptr) const;
    // The score the answer page showed of every attempt, oldest first, by section, the sections
    // in the order of their first attempt.
    std::vector<SectionScores> scoresBySection(QString* error = nullptr) const;
    bool remove(qint64 id, QString* error);

    // The journal of a running section, under its key (the key its attempt is recorded with):
    // written over at every call, in one small transaction that waits a moment at most for a lock
    // another copy holds. Recording the attempt with that key removes the journal in the same
    // transaction, so that a crash between the two can neither lose the attempt nor record it
    // twice.
    bool writeJournal(const QString& key, const SectionJournal& j, QString* error);
    // The same, on a thread of the store's own with a connection of its own, so that the screen
    // never waits on the disk: it returns at once, and a journal still waiting when the next is
    // handed in is replaced by it. Whatever reads or removes journals, records an attempt or
    // ends the store waits for the writes handed in before it. False when the history cannot be
    // used.
    bool writeJournalSoon(const QString& key, const SectionJournal& j);
    // The journals of a test not set aside, newest first. A journal whose attempt was recorded
    // after all is removed here.
    std::vector<std::pair<QString, SectionJournal>> journals(int testkind, int testnumber, QString* error);
    bool removeJournal(const QString& key, QString* error);
    // Keeps a journal that cannot be taken up again out of the way, without deleting it.
    bool setJournalAside(const QString& key, QString* error);
    // A full test's state, written over at every call (its id the key).
    bool writeFullTest(const FullTestState& s, QString* error);
    // The full tests not over (not at their report), newest first.
    std::vector<FullTestState> unfinishedFullTests(QString* error);
    // The attempts of a full test's sections, with their answers, in the order they finished.
    std::vector<Attempt> fullTestAttempts(const QString& id, QString* error) const;
    // Every full test that has a section recorded, newest first.
    std::vector<FullTestRow> fullTests(QString* error = nullptr) const;

    // Every section kind's attempts by question type, oldest first, with each kind's weakest type
    // over its last five attempts; empty, with `error` set, when it could not be read.
    std::vector<KindTrend> typeTrends(QString* error = nullptr) const;
    // The same of one section kind only (none when it has no attempt): only its rows are read.
    std::vector<KindTrend> typeTrends(int testkind, QString* error) const;
    // The latest answer of every item of a test's bank that was ever answered, in a section or in
    // practice, by bank index.
    std::vector<ItemMark> itemMarks(int testkind, int testnumber, QString* error = nullptr) const;
    // Records one practice answer in a transaction of its own; false, with `error` saying why,
    // when the history cannot take it now (it is not kept to be added later).
    bool recordPractice(const PracticeAnswer& a, QString* error);

    // RFC 4180 CSV, UTF-8: a header row, one row per attempt and one per answered question.
    bool exportCsv(QIODevice* out, QString* error) const;
    // The same, of the history at `historyPath`, read through a read-only connection of its own
    // that is removed when done, so that it may run on any thread. All the answers in one query,
    // written as they are read; a failed read or write returns false with `error` set, and so
    // does a `progress` that returned false (with `error` empty).
    static bool exportCsv(const QString& historyPath, QIODevice* out, const ExportProgress& progress, QString* error);

    // Where the history lives for this user: the application data folder.
    static QString defaultPath();

private:
    enum class Opened { Yes, Damaged, Unavailable, Refused };
    bool ensureOpen() const;
    bool usable(QString* error) const;  // ensureOpen, or false with `error` set to the notice
    Opened openFile(QString* why) const;
    Opened createOrMigrate(QSqlError* failure) const;
    void setAside(const QString& why) const;
    void closeConnection() const;
    QString unavailable(const QString& cause) const;
    std::optional<qint64> insert(const Attempt& a, QString* error) const;
    void flushPending() const;
    bool keep(const Attempt& a, QString* why) const;
    void journalsWritten() const;  // waits for writeJournalSoon's writes
    std::vector<KindTrend> trendsOf(std::optional<int> testkind, QString* error) const;

    QString path_;
    QString connection_;
    HistoryOptions options_;
    // The open state is the connection's, tried again on each use: const readers may open it.
    mutable bool open_ = false;
    mutable bool refused_ = false;  // a newer schema: never written to
    mutable QString notice_;
    mutable std::vector<Attempt> unspooled_;  // could not be written even to the spool
    class JournalWriter;
    mutable std::unique_ptr<JournalWriter> journalWriter_;  // started by the first writeJournalSoon
    class IntegrityCheck;
    mutable std::unique_ptr<IntegrityCheck> check_;  // a larger file's, run once it is open
};
