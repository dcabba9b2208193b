/*
 * Helpers the history store's files share: optional numbers to and from QVariant with NULL for
 * none, stored UTC text read back as times, an attempt header read in the column order
 * attemptColumns lists, SQLite failures sorted by their primary code, statements run with their
 * error kept, and the INSERT … SELECT statements that fill itemanswer from sections and from
 * practice.
 */
#include "historydb.h"

#include "historystore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace historydb {

// A null QVariant that keeps the type Int, so binding it stores SQL NULL; a held 0 stays a real 0.
QVariant value(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int)); }
QVariant value(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}
// NULL reads as nullopt, so a stored 0 and a missing value stay apart.
std::optional<int> intOf(const QVariant& v) { return v.isNull() ? std::nullopt : std::optional<int>(v.toInt()); }
std::optional<double> doubleOf(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

// The parsed time is then marked UTC, so stored text is never taken as local time; text that does
// not parse gives an invalid QDateTime.
QDateTime utcOf(const QVariant& text, Qt::DateFormat format)
{
    QDateTime t = QDateTime::fromString(text.toString(), format);
    t.setTimeSpec(Qt::UTC);
    return t;
}

// Its order is the one readHeader's indexes 0 to 15 follow: a column added here must be added
// there at the same place.
const char attemptColumns[] =
    "id, finished, testkind, testnumber, skilllevel, timepercent, ability, sectscore, percentile, qcount, qnum, "
    "answered, correct, timeused, interrupted, fulltest";

void readHeader(const QSqlQuery& q, AttemptHeader& a)
{
    a.id = q.value(0).toLongLong();
    a.finished = utcOf(q.value(1));
    a.testkind = q.value(2).toInt();
    a.testnumber = q.value(3).toInt();
    a.skilllevel = q.value(4).toInt();
    a.timepercent = q.value(5).toInt();
    a.ability = q.value(6).toDouble();
    a.sectscore = q.value(7).toInt();
    a.percentile = q.value(8).toInt();
    a.qcount = q.value(9).toInt();
    a.qnum = q.value(10).toInt();
    a.answered = q.value(11).toInt();
    a.correct = q.value(12).toInt();
    a.timeused = q.value(13).toInt();
    a.interrupted = q.value(14).toInt();
    // A NULL fulltest, as in any section sat on its own, reads as an empty string.
    a.fulltest = q.value(15).toString();
}

int sqliteCode(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    // The low 8 bits of the extended code: 517 gives 517 & 0xff = 5, Busy. A code that is not a
    // number gives 0, which no SqliteCode matches.
    return ok ? code & 0xff : 0;
}

bool isDamage(const QSqlError& e)
{
    const int code = sqliteCode(e);
    return code == Corrupt || code == NotADb;
}

QString causeOf(const QSqlError& e, int busyTimeoutMs)
{
    switch (sqliteCode(e)) {
        case Busy:
        case Locked:
            // The timeout is shown in seconds: 2500 ms reads as 2.5 seconds.
            return QStringLiteral("another program kept it locked for more than %1 seconds")
                .arg(QString::number(busyTimeoutMs / 1000.0));
        case Full:
        case IoError:
            return QStringLiteral("the disk is full or could not be written (%1)").arg(e.text());
        case ReadOnly:
            return QStringLiteral("it cannot be written to, being read-only (%1)").arg(e.text());
        case CantOpen:
            return QStringLiteral("it, or a file SQLite keeps beside it, cannot be opened (%1)").arg(e.text());
        default:
            return e.text();
    }
}

// `error` must not be null; it is set only when the statement fails.
bool run(QSqlQuery& q, const QString& statement, QSqlError* error)
{
    if (q.exec(statement))
        return true;
    *error = q.lastError();
    return false;
}

std::optional<int> readInt(QSqlQuery& q, const QString& statement, QSqlError* error)
{
    if (!run(q, statement, error))
        return std::nullopt;
    // A statement that returns no row gives nullopt, with `error` set to the query's last error.
    if (!q.next()) {
        *error = q.lastError();
        return std::nullopt;
    }
    const int v = q.value(0).toInt();
    // The statement is finished so that `q` can run the next one at once.
    q.finish();
    return v;
}

// Only questions at positions up to the attempt's answered count, and with an asked index above 0,
// become rows, with source 0. An answer with either letter NULL counts as wrong through COALESCE.
// OR IGNORE keeps a second run from adding rows whose key is already there.
QString itemAnswersOfAttempts(bool oneAttempt)
{
    return QStringLiteral(
               "INSERT OR IGNORE INTO itemanswer (testkind, testnumber, bankindex, at, source, id, attempt, "
               "correct) SELECT a.testkind, a.testnumber, n.askedindex, a.finished, 0, a.id, a.id, "
               "COALESCE(n.yourans = n.rightans, 0) FROM attempt a JOIN answer n ON n.attempt = a.id WHERE "
               "n.position <= a.answered AND n.askedindex > 0") +
           (oneAttempt ? QStringLiteral(" AND a.id = ?") : QString());
}
// Practice rows get source 1 and no attempt; the base statement has no WHERE, so the one-answer
// form adds its own.
QString itemAnswersOfPractice(bool oneAnswer)
{
    return QStringLiteral(
               "INSERT OR IGNORE INTO itemanswer (testkind, testnumber, bankindex, at, source, id, attempt, "
               "correct) SELECT testkind, testnumber, bankindex, answered, 1, id, NULL, yourans = rightans "
               "FROM practice") +
           (oneAnswer ? QStringLiteral(" WHERE id = ?") : QString());
}

}  // namespace historydb
