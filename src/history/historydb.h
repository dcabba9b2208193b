#pragma once
// What the history store's files share (private to src/history): values as SQLite binds and
// reads them, an attempt's header columns, what SQLite's failures mean, statements run and read,
// and the statements that fill itemanswer.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class QSqlError;
class QSqlQuery;
struct AttemptHeader;

namespace historydb {

QVariant value(const std::optional<int>& v);
QVariant value(const std::optional<double>& v);
std::optional<int> intOf(const QVariant& v);
std::optional<double> doubleOf(const QVariant& v);

// A time the history keeps as text (ISO 8601, UTC).
QDateTime utcOf(const QVariant& text, Qt::DateFormat format = Qt::ISODate);

// The columns of an attempt's header, in the order readHeader reads them.
extern const char attemptColumns[];

// The header from the first columns of a query that selects attemptColumns.
void readHeader(const QSqlQuery& q, AttemptHeader& a);

// SQLite's primary result codes that decide what a failure is (sqlite3.h).
enum SqliteCode {
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADb = 26
};

// The primary code of a failure: Qt gives SQLite's extended code, whose low 8 bits it is.
int sqliteCode(const QSqlError& e);

// Only SQLite's own verdict of damage sets a file aside; a lock, a full disk or a permission
// leaves a sound file where it is.
bool isDamage(const QSqlError& e);

// What kept the history from being used, in words for the student.
QString causeOf(const QSqlError& e, int busyTimeoutMs);

// Runs the statement on `q`, setting `error` to its failure.
bool run(QSqlQuery& q, const QString& statement, QSqlError* error);

// One integer a statement reads (a PRAGMA, a count).
std::optional<int> readInt(QSqlQuery& q, const QString& statement, QSqlError* error);

// Every confirmed answer of the sections (of the attempt bound to the one value, or of all), and
// every practice answer (of the id bound, or all), as rows of itemanswer.
QString itemAnswersOfAttempts(bool oneAttempt);
QString itemAnswersOfPractice(bool oneAnswer);

}  // namespace historydb
