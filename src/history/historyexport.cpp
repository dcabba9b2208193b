// The history as CSV.

#include "historystore.h"

#include "historydb.h"
#include "results/answerpage.h"

#include <QIODevice>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>

using namespace historydb;

namespace {

// A CSV field (RFC 4180): quoted when it holds a comma, a quote or a line break.
QByteArray csv(const QString& field)
{
    QByteArray f = field.toUtf8();
    if (f.contains(',') || f.contains('"') || f.contains('\n') || f.contains('\r'))
        f = '"' + f.replace("\"", "\"\"") + '"';
    return f;
}
// A number read from a column, as the CSV gives it: empty when NULL, never quoted.
QByteArray number(const QVariant& v)
{
    if (v.isNull())
        return QByteArray();
    if (v.typeId() == QMetaType::Double)
        return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return QByteArray::number(v.toLongLong());
}
// An answer's letter, A for 1.
QByteArray letter(const QVariant& v)
{
    return v.isNull() ? QByteArray() : csv(QString(QChar('A' + v.toInt() - 1)));
}

// Every attempt of `db` as CSV, newest first: one query for the count and one for every attempt
// with its answered questions, written out as they are read, a chunk at a time.
bool writeCsv(const QSqlDatabase& db, QIODevice* out, const ExportProgress& progress, QString* error)
{
    QByteArray data = "row,attempt,finished (UTC),test kind,test number,skill level,time allowed (%),ability,section "
                      "score,percentile,answered,right,time used (s),position,bank index,your answer,right "
                      "answer,minutes,seconds,time ratio\r\n";
    const auto write = [&] {
        if (out->write(data) != data.size()) {
            *error = out->errorString();
            return false;
        }
        data.clear();
        return true;
    };
    QSqlQuery q(db);
    QSqlError failure;
    // One read transaction: the count and the rows are of one moment, whatever another copy of
    // the program records meanwhile.
    if (!run(q, QStringLiteral("BEGIN"), &failure)) {
        *error = failure.text();
        return false;
    }
    QSqlQuery answers(db);
    const auto end = [&](bool ok) {
        q.finish();
        answers.finish();
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        return ok;
    };
    const std::optional<int> total = readInt(q, QStringLiteral("SELECT COUNT(*) FROM attempt"), &failure);
    if (!total) {
        *error = failure.text();
        return end(false);
    }
    if (progress && !progress(0, *total))
        return end(false);
    // The attempts, and every answered question of them in the same order in one query of its
    // own: the two are read side by side, and no row repeats an attempt's fields.
    q.setForwardOnly(true);
    answers.setForwardOnly(true);
    if (!run(
            q,
            QStringLiteral("SELECT %1 FROM attempt ORDER BY finished DESC, id DESC").arg(QLatin1String(attemptColumns)),
            &failure) ||
        !run(answers,
             QStringLiteral("SELECT attempt, position, askedindex, yourans, rightans, tminutes, tseconds, tpratio FROM "
                            "attempt JOIN answer ON answer.attempt = attempt.id WHERE tminutes IS NOT NULL ORDER BY "
                            "finished DESC, id DESC, position"),
             &failure)) {
        *error = failure.text();
        return end(false);
    }
    static const char* const levels[] = {"Low", "Medium", "High"};
    int done = 0;
    AttemptHeader a;
    bool more = answers.next();
    while (q.next()) {
        if (progress && !progress(done, *total))
            return end(false);
        ++done;
        readHeader(q, a);
        data += "attempt";
        for (const QString& f :
             {QString::number(a.id), a.finished.toString(Qt::ISODate), QString::number(a.testkind),
              QString::number(a.testnumber), QString::fromLatin1(levels[std::clamp(a.skilllevel, 0, 2)]),
              QString::number(a.timepercent), QString::number(a.ability, 'g', QLocale::FloatingPointShortest),
              QString::number(shownScore(a.testkind, a.sectscore)), QString::number(a.percentile),
              QString::number(a.answered), QString::number(a.correct), QString::number(a.timeused)})
            data += ',' + csv(f);
        data += ",,,,,,,\r\n";
        // A third of a million rows for 10,000 attempts: bytes only.
        for (; more && answers.value(0).toLongLong() == a.id; more = answers.next())
            data += "answer," + QByteArray::number(a.id) + ",,,,,,,,,,,," + number(answers.value(1)) + ',' +
                    number(answers.value(2)) + ',' + letter(answers.value(3)) + ',' + letter(answers.value(4)) + ',' +
                    number(answers.value(5)) + ',' + number(answers.value(6)) + ',' + number(answers.value(7)) + "\r\n";
        if (!more && answers.lastError().isValid())
            break;
        if (data.size() >= 64 * 1024 && !write())
            return end(false);
    }
    // A read that failed part of the way is a failure, never the end of the history.
    for (const QSqlQuery* read : {&q, &answers})
        if (read->lastError().isValid()) {
            *error = read->lastError().text();
            return end(false);
        }
    if (progress && !progress(done, *total))
        return end(false);
    return end(write());
}

}  // namespace

bool HistoryStore::exportCsv(QIODevice* out, QString* error) const
{
    if (!usable(error))
        return false;
    return writeCsv(QSqlDatabase::database(connection_, false), out, {}, error);
}

bool HistoryStore::exportCsv(const QString& historyPath, QIODevice* out, const ExportProgress& progress, QString* error)
{
    // A connection of this call's own: connections belong to the thread that made them.
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("history-export-%1").arg(++serial);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(historyPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (db.open())
            ok = writeCsv(db, out, progress, error);
        else
            *error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
