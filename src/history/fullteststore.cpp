// Full tests: each sitting's state, kept so that a crash takes it up where it stopped, and the
// sittings as Past Results lists them.

#include "historystore.h"

#include "fulltest/fulltestsequence.h"
#include "historydb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <map>

using namespace historydb;

// INSERT OR REPLACE on the id: each call overwrites the sitting's one row, and `written` is
// stamped by SQLite at that moment in UTC with fractional seconds.
bool HistoryStore::writeFullTest(const FullTestState& s, QString* error)
{
    if (!usable(error))
        return false;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO fulltest (id, testnumber, skilllevel, timepercent, started, "
                             "written, stage, section, done, sectionkey, breakleft) VALUES (?, ?, ?, ?, ?, "
                             "strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), ?, ?, ?, ?, ?)"));
    // Ten values for the ten placeholders, in column order; `written` has none. An empty section
    // key is bound as a NULL string.
    for (const QVariant& v : {QVariant(s.id), QVariant(s.testnumber), QVariant(s.skilllevel), QVariant(s.timepercent),
                              QVariant(s.started.toUTC().toString(Qt::ISODate)), QVariant(s.stage),
                              QVariant(s.section), QVariant(s.done),
                              s.sectionKey.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s.sectionKey),
                              QVariant(s.breakLeft)})
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

// Every sitting not yet at the Report stage, newest start first. A failure returns an empty list
// with `error` set, so a caller tells "none" from "failed" only by the error.
std::vector<FullTestState> HistoryStore::unfinishedFullTests(QString* error)
{
    std::vector<FullTestState> found;
    if (!usable(error))
        return found;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, testnumber, skilllevel, timepercent, started, stage, section, done, "
                             "sectionkey, breakleft FROM fulltest WHERE stage <> ? ORDER BY started DESC"));
    q.addBindValue(static_cast<int>(FullTestSequence::Stage::Report));
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return found;
    }
    while (q.next()) {
        FullTestState& s = found.emplace_back();
        s.id = q.value(0).toString();
        s.testnumber = q.value(1).toInt();
        s.skilllevel = q.value(2).toInt();
        s.timepercent = q.value(3).toInt();
        s.started = utcOf(q.value(4));
        s.stage = q.value(5).toInt();
        s.section = q.value(6).toInt();
        s.done = q.value(7).toInt();
        s.sectionKey = q.value(8).toString();
        s.breakLeft = q.value(9).toDouble();
    }
    return found;
}

// All or nothing: the ids are all read before any attempt is, and one attempt that cannot be read
// empties the whole list.
std::vector<Attempt> HistoryStore::fullTestAttempts(const QString& id, QString* error) const
{
    std::vector<Attempt> found;
    if (!usable(error))
        return found;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id FROM attempt WHERE fulltest = ? ORDER BY finished, id"));
    q.addBindValue(id);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return found;
    }
    std::vector<qint64> ids;
    while (q.next())
        ids.push_back(q.value(0).toLongLong());
    for (qint64 a : ids) {
        std::optional<Attempt> read = attempt(a, error);
        if (!read)
            return {};
        found.push_back(std::move(*read));
    }
    return found;
}

// One row per sitting, built from its attempts alone: a sitting with no recorded attempt is never
// listed. The rows come out newest finished first.
std::vector<FullTestRow> HistoryStore::fullTests(QString* error) const
{
    std::vector<FullTestRow> found;
    if (!usable(error))
        return found;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // Along the index of the attempts that have a full test: a history of single sections reads
    // nothing here.
    if (!q.exec(QStringLiteral("SELECT fulltest, id, testkind, testnumber, timepercent, sectscore, finished FROM "
                               "attempt WHERE fulltest IS NOT NULL ORDER BY fulltest"))) {
        if (error)
            *error = q.lastError().text();
        return found;
    }
    std::map<QString, FullTestRow> rows;
    while (q.next()) {
        // The first attempt of a sitting default-constructs its row in the map.
        FullTestRow& row = rows[q.value(0).toString()];
        row.id = q.value(0).toString();
        const int kind = q.value(2).toInt();
        row.testnumber = q.value(3).toInt();
        row.timepercent = q.value(4).toInt();
        const QDateTime finished = utcOf(q.value(6));
        // The latest finish of the sitting's attempts wins: attempts finished at 10:00 and 10:40
        // give 10:40.
        if (!row.finished.isValid() || finished > row.finished)
            row.finished = finished;
        // An attempt fills the slot whose kind matches its own; a kind found in no slot still sets
        // the number, time and finish. Two attempts of one kind leave whichever the query returned
        // last.
        for (int k = 0; k < FullTestSequence::sectionCount; ++k)
            if (FullTestSequence::kinds[k] == kind) {
                row.attempts[k] = q.value(1).toLongLong();
                row.scores[k] = q.value(5).toInt();
            }
    }
    for (auto& [id, row] : rows)
        found.push_back(std::move(row));
    // The map leaves rows in id order; this sort puts the latest finish first, and sittings that
    // finished at the same moment keep no set order.
    std::sort(found.begin(), found.end(), [](const FullTestRow& a, const FullTestRow& b) { return a.finished > b.finished; });
    return found;
}
