/*
 * Turns each attempt's per-type counts into chart points and screen-reader text, and sets up the
 * SQL those counts come from. buildQuestionTypes fills a temporary questiontype table on a
 * connection, mapping section kind, position and tier to a type. typeTallyInsert's statement then
 * joins that table to count confirmed answers by type into typetally, so it needs
 * buildQuestionTypes run first on the same connection. pooledRun picks a run length, and
 * chartPoints uses it to pool a trend line into at most that many points.
 */
#include "practicehistory.h"

#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>

namespace {

// The section kinds and the positions an answer of the history can have (Attempt::answers).
constexpr int kinds = 5;
// Each tier gets one row for every position from 1 to lastPosition.
constexpr int lastPosition = 41;

}  // namespace

const BreakdownLine* KindTrend::weakest() const
{
    // With a single type there is nothing to compare against, so no weakest is named.
    return lastFive.byType.size() > 1 ? lastFive.weakestType() : nullptr;
}

int pooledRun(int attempts, int most)
{
    // Ceiling division. For 95 attempts and most 40, the run is (95+39)/40 = 3, which gives 32
    // points. A most of 0 or less, or attempts that fit, keeps each attempt as its own point.
    return most > 0 && attempts > most ? (attempts + most - 1) / most : 1;
}

std::vector<ChartPoint> chartPoints(const TrendLine& line, int run)
{
    std::vector<ChartPoint> points;
    // A run below 1 would divide by zero on the next line.
    run = std::max(1, run);
    for (std::size_t i = 0; i < line.points.size();) {
        // The run of the attempt at i, and every point in it (the points are oldest first).
        const int first = (line.points[i].attempt - 1) / run * run + 1;
        int asked = 0, right = 0, last = first;
        // This loop consumes every point of the run and advances i, so the outer loop needs no
        // increment. It relies on the points being oldest first.
        for (; i < line.points.size() && line.points[i].attempt < first + run; ++i) {
            asked += line.points[i].asked;
            right += line.points[i].right;
            last = line.points[i].attempt;
        }
        // With run 3 the point sits at first+1, for example 8 for attempts 7 to 9; with run 4 it
        // sits at first+1.5. The middle is that of the whole run, even when only some of its
        // attempts asked the type.
        points.push_back({run == 1 ? double(last) : first + (run - 1) / 2.0, percentRight(right, asked)});
    }
    return points;
}

QString kindName(int testkind)
{
    // The name comes from the Medium entry of the kind's section names.
    return QString::fromLatin1(kindParams(testkind).sectname[static_cast<int>(SkillLevel::Medium)]);
}

QString weakestText(const KindTrend& t)
{
    const BreakdownLine* w = t.weakest();
    if (!w)
        return QString();
    // lastFive covers at most five attempts. A single one reads as the kind's name plus "attempt",
    // with no number.
    const int recent = std::min(t.attempts, 5);
    const QString attempts = recent == 1 ? QStringLiteral("%1 attempt").arg(kindName(t.testkind))
                                         : QStringLiteral("%1 %2 attempts").arg(recent).arg(kindName(t.testkind));
    return QStringLiteral("Weakest over your last %1: %2, %3 of %4 right (%5%).")
        .arg(attempts, w->name)
        .arg(w->right)
        .arg(w->asked)
        .arg(w->percent());
}

QString trendSummary(const KindTrend& t)
{
    QStringList lines;
    // A line with one point gets a single phrase, and a line with none is skipped.
    for (const TrendLine& l : t.lines) {
        if (l.points.empty())
            continue;
        const TrendPoint& first = l.points.front();
        const TrendPoint& last = l.points.back();
        lines << (l.points.size() == 1
                      ? QStringLiteral("%1: %2% in attempt %3").arg(l.type).arg(last.percent()).arg(last.attempt)
                      : QStringLiteral("%1: %2% in attempt %3, %4% in attempt %5")
                            .arg(l.type)
                            .arg(first.percent())
                            .arg(first.attempt)
                            .arg(last.percent())
                            .arg(last.attempt));
    }
    QString text = QStringLiteral("%1, share right by question type over %2: ")
                       .arg(kindName(t.testkind), t.attempts == 1 ? QStringLiteral("one attempt")
                                                                  : QStringLiteral("%1 attempts").arg(t.attempts));
    text +=
        lines.isEmpty() ? QStringLiteral("no question answered.") : lines.join(QStringLiteral("; ")) + QLatin1Char('.');
    if (const QString weakest = weakestText(t); !weakest.isEmpty())
        text += QLatin1Char(' ') + weakest;
    return text;
}

bool buildQuestionTypes(const QSqlDatabase& db, QSqlError* failure)
{
    QSqlQuery q(db);
    // failure is written without a check on any failed statement, so callers must pass a non-null
    // pointer.
    const auto run = [&](const QString& statement) {
        if (q.exec(statement))
            return true;
        *failure = q.lastError();
        return false;
    };
    // A temporary table is the connection's own: even a read-only one can have it.
    if (!run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS questiontype (testkind INTEGER NOT NULL, position "
                            "INTEGER NOT NULL, tier INTEGER NOT NULL, type TEXT NOT NULL, PRIMARY KEY (testkind, "
                            "position, tier)) WITHOUT ROWID")) ||
        !run(QStringLiteral("SAVEPOINT questiontypes")) || !run(QStringLiteral("DELETE FROM temp.questiontype")))
        return false;
    // The statement is prepared once and rebound for each row; the binds follow the placeholders'
    // order.
    q.prepare(QStringLiteral("INSERT INTO temp.questiontype (testkind, position, tier, type) VALUES (?, ?, ?, ?)"));
    for (int kind = 0; kind < kinds; ++kind) {
        const int qcount = kindParams(kind).qcount;
        // Tiers run from 0 to the tier of the highest bank index, so every askedindex an answer
        // can have finds a row.
        for (int tier = 0; tier <= tierOf(bounds::bank, qcount); ++tier)
            for (int position = 1; position <= lastPosition; ++position) {
                for (const QVariant& v :
                     {QVariant(kind), QVariant(position), QVariant(tier), QVariant(questionType(kind, position, tier))})
                    q.addBindValue(v);
                if (!q.exec()) {
                    *failure = q.lastError();
                    // Rolling back to the savepoint and releasing it leaves the table as it was
                    // before the DELETE.
                    QSqlQuery(db).exec(QStringLiteral("ROLLBACK TO questiontypes"));
                    QSqlQuery(db).exec(QStringLiteral("RELEASE questiontypes"));
                    return false;
                }
            }
    }
    // Releasing the outermost savepoint makes the rows permanent.
    return run(QStringLiteral("RELEASE questiontypes"));
}

// The tier is computed by integer division, so with qcount 30 an askedindex of 31 gives tier 1.
// The qcount > 0 test keeps that division away from zero. The NOT IN form counts only attempts
// with no typetally row yet, so running it again adds nothing twice.
QString typeTallyInsert(bool oneAttempt)
{
    // A confirmed answer is one before the question left on screen (position <= answered); its
    // tier is tierOf(askedindex, qcount), in whole numbers.
    return QStringLiteral(
               "INSERT INTO typetally (attempt, type, asked, correct) SELECT a.id, t.type, COUNT(*), SUM(CASE WHEN "
               "n.yourans = n.rightans THEN 1 ELSE 0 END) FROM attempt a JOIN answer n ON n.attempt = a.id JOIN "
               "temp.questiontype t ON t.testkind = a.testkind AND t.position = n.position AND t.tier = "
               "(n.askedindex - 1) / a.qcount WHERE n.position <= a.answered AND n.askedindex BETWEEN 1 AND %1 AND "
               "a.qcount > 0 AND %2 GROUP BY a.id, t.type")
        .arg(bounds::bank)
        .arg(oneAttempt ? QStringLiteral("a.id = ?") : QStringLiteral("a.id NOT IN (SELECT attempt FROM typetally)"));
}
