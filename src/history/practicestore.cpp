// Practice in the history: answers by question type over the attempts, each item's latest answer,
// and the practice answers recorded.

#include "historystore.h"

#include "historydb.h"
#include "results/breakdown.h"
#include "state/sharedrecord.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace historydb;

std::vector<KindTrend> HistoryStore::typeTrends(QString* error) const
{
    return trendsOf(std::nullopt, error);
}

std::vector<KindTrend> HistoryStore::typeTrends(int testkind, QString* error) const
{
    return trendsOf(testkind, error);
}

std::vector<KindTrend> HistoryStore::trendsOf(std::optional<int> testkind, QString* error) const
{
    std::vector<KindTrend> kinds;
    if (!usable(error))
        return kinds;
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    const auto kind = [&kinds](int testkind) -> KindTrend& {
        for (KindTrend& k : kinds)
            if (k.testkind == testkind)
                return k;
        KindTrend& k = kinds.emplace_back();
        k.testkind = testkind;
        for (const QString& type : typesOf(testkind))
            k.lines.push_back({type, {}});
        return k;
    };
    const auto failed = [&](const QSqlQuery& q) {
        if (error)
            *error = q.lastError().text();
        kinds.clear();
        return kinds;
    };
    // Every attempt oldest first (in the order of its index: nothing to sort), with its counts by
    // type; an attempt without a confirmed answer has none, and still takes its number.
    // Of one kind: along attempt_kind, that kind's rows only.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT a.testkind, a.id, s.type, s.asked, s.correct FROM attempt a LEFT JOIN typetally "
                             "s ON s.attempt = a.id %1 ORDER BY a.finished, a.id")
                  .arg(testkind ? QStringLiteral("WHERE a.testkind = ?") : QString()));
    if (testkind)
        q.addBindValue(*testkind);
    if (!q.exec())
        return failed(q);
    qint64 last = 0;
    while (q.next()) {
        KindTrend& k = kind(q.value(0).toInt());
        if (const qint64 id = q.value(1).toLongLong(); id != last) {
            last = id;
            k.attempts += 1;
        }
        if (q.value(2).isNull())
            continue;
        const QString type = q.value(2).toString();
        auto line = std::find_if(k.lines.begin(), k.lines.end(), [&](const TrendLine& l) { return l.type == type; });
        if (line == k.lines.end())  // a type an earlier version of the table had
            line = k.lines.insert(k.lines.end(), {type, {}});
        line->points.push_back({k.attempts, q.value(3).toInt(), q.value(4).toInt()});
    }
    if (q.lastError().isValid())
        return failed(q);
    // Each kind's last five attempts, counted together by type: found along attempt_finished
    // from the newest, a few rows each.
    QSqlQuery recent(db);
    recent.setForwardOnly(true);
    recent.prepare(
        QStringLiteral("SELECT s.type, SUM(s.asked), SUM(s.correct) FROM (SELECT id FROM attempt WHERE "
                       "testkind = ? ORDER BY finished DESC, id DESC LIMIT 5) r JOIN typetally s ON "
                       "s.attempt = r.id GROUP BY s.type"));
    for (KindTrend& k : kinds) {
        recent.addBindValue(k.testkind);
        if (!recent.exec())
            return failed(recent);
        while (recent.next())
            k.lastFive.byType.push_back({recent.value(0).toString(), recent.value(1).toInt(), recent.value(2).toInt()});
        if (recent.lastError().isValid())
            return failed(recent);
    }
    // In the order of the kind's types, as the lines are.
    for (KindTrend& k : kinds) {
        const auto rank = [&k](const BreakdownLine& l) {
            return std::find_if(k.lines.begin(), k.lines.end(), [&](const TrendLine& t) { return t.type == l.name; }) -
                   k.lines.begin();
        };
        std::sort(k.lastFive.byType.begin(), k.lastFive.byType.end(),
                  [&](const BreakdownLine& x, const BreakdownLine& y) { return rank(x) < rank(y); });
    }
    return kinds;
}

std::vector<ItemMark> HistoryStore::itemMarks(int testkind, int testnumber, QString* error) const
{
    std::vector<ItemMark> marks;
    if (!usable(error))
        return marks;
    // Of each item the latest answer: by time, a practice answer after a section that finished in
    // the same second, and the later recorded of two in the same second. itemanswer holds every
    // answer to an item in that order, so each item's latest is one step along its key: a few
    // hundred steps, however many sections there were.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT at, correct FROM itemanswer WHERE testkind = ? AND testnumber = ? AND bankindex = ? "
                       "ORDER BY at DESC, source DESC, id DESC LIMIT 1"));
    for (int index = 1; index <= bounds::bank; ++index) {
        q.addBindValue(testkind);
        q.addBindValue(testnumber);
        q.addBindValue(index);
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            marks.clear();
            return marks;
        }
        if (q.next()) {
            ItemMark& m = marks.emplace_back();
            m.index = index;
            m.at = utcOf(q.value(0));
            m.right = q.value(1).toInt() != 0;
        }
        q.finish();
    }
    return marks;
}

bool HistoryStore::recordPractice(const PracticeAnswer& a, QString* error)
{
    if (!usable(error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    QSqlError failure;
    const auto fail = [&](const QSqlError& e) {
        *error = QStringLiteral("This practice answer could not be added to your history (%1): %2.")
                     .arg(path_, causeOf(e, options_.busyTimeoutMs));
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    // The answer and its row among the item's answers, together.
    if (!run(q, QStringLiteral("BEGIN IMMEDIATE"), &failure))
        return fail(failure);
    q.prepare(
        QStringLiteral("INSERT INTO practice (answered, testkind, testnumber, bankindex, yourans, rightans, "
                       "seconds, tpratio) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const QVariant values[] = {a.answered.toUTC().toString(Qt::ISODate),
                               a.testkind,
                               a.testnumber,
                               a.bankindex,
                               a.yourans,
                               a.rightans,
                               a.seconds,
                               a.tpratio};
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return fail(q.lastError());
    QSqlQuery item(db);
    item.prepare(itemAnswersOfPractice(true));
    item.addBindValue(q.lastInsertId());
    if (!item.exec())
        return fail(item.lastError());
    if (!run(q, QStringLiteral("COMMIT"), &failure))
        return fail(failure);
    return true;
}
