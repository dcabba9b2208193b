#pragma once
// The history of attempts: every section that reached its answer page, kept in a SQLite database
// beside the saved-test file, with everything its answer page needs to be built again.
//
// Schema (PRAGMA user_version 1; docs/HISTORY.md tells more):
//   attempt(id, finished, testkind, testnumber, skilllevel, timepercent, ability, sectscore,
//           percentile, qcount, qnum, answered, correct, timeused)
//   answer(attempt, position, askedindex, yourans, rightans, tminutes, tseconds, tpratio)
// One transaction an attempt; statements prepared with bound values only; WAL journal; a busy
// timeout, so that two copies of the program running at once both record.

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QIODevice;
struct SharedRecord;

inline constexpr int historySchemaVersion = 1;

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
    int timeused = 0;     // seconds: the sum of the answered questions' times
};

struct Attempt : AttemptHeader {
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
enum class AttemptOrder { Finished, Test, SkillLevel, TimeAllowed, SectionScore, Percentile, Right, MeanRatio };

// An attempt as the record holds it when its answer page has been built (scores and right
// answers filled in).
Attempt attemptOf(const SharedRecord& m, const QDateTime& finished);

// Puts an attempt back into a record prepared by startProgram for its test: level, time allowed,
// the results and the bank, ready for its answer page. An attempt with a value no section could
// have left (the file is open to anyone with sqlite3) changes nothing and says which in `error`.
bool restoreAttempt(SharedRecord& m, const Attempt& a, QString* error);

class HistoryStore {
public:
    // Opens (creating) the database at `path`. A file that is damaged (fails PRAGMA quick_check)
    // is moved aside with its -wal and -shm files, never deleted, and a new database is started;
    // one of a newer schema is left alone and refused. `notice` says what happened, for the
    // student, when it was anything but a plain open.
    HistoryStore(const QString& path);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    bool isOpen() const { return open_; }
    QString notice() const { return notice_; }
    QString path() const { return path_; }

    // Records an attempt in one transaction; returns its id, or nothing with `error` set.
    std::optional<qint64> record(const Attempt& a, QString* error);
    // Every attempt, newest first, with or without its answers.
    std::vector<Attempt> attempts(bool withAnswers = false, QString* error = nullptr) const;
    std::optional<Attempt> attempt(qint64 id, QString* error = nullptr) const;
    // How many attempts there are, and a stretch of their lines in an order: enough for a table
    // that fetches only the lines it shows.
    int count(QString* error = nullptr) const;
    std::vector<AttemptRow> rows(AttemptOrder order, bool descending, int offset, int limit,
                                 QString* error = nullptr) const;
    // The score the answer page showed of every attempt, oldest first.
    std::vector<int> shownScores(QString* error = nullptr) const;
    bool remove(qint64 id, QString* error);
    // RFC 4180 CSV, UTF-8: a header row, one row per attempt and one per answered question.
    bool exportCsv(QIODevice* out, QString* error) const;

    // Where the history lives for this user: the application data folder.
    static QString defaultPath();

private:
    bool openFile(QString* why);
    bool createOrMigrate(QString* why);

    QString path_;
    QString connection_;
    bool open_ = false;
    QString notice_;
};
