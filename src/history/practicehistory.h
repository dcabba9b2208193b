#pragma once
// What the history says by question type: the share right of each type across a section kind's
// attempts (Past Results' trends), and each bank item's latest answer, in a section or in
// practice (which questions Practice offers). Practice answers have a table of their own and are
// never counted in attempts, scores, the score chart or the export.
//
// A recorded answer's type is questionType(testkind, position, tierOf(askedindex, qcount)). The
// store puts that one table where SQL can join it (a temporary table of every section kind,
// position and tier), and keeps each attempt's answers counted by type (typetally) as they are
// recorded, so that the trends of ten thousand attempts read forty thousand small rows instead of
// grouping three hundred thousand answers.

#include "results/breakdown.h"

#include <QDateTime>
#include <QString>

#include <vector>

class QSqlDatabase;
class QSqlError;

// One answer given in practice.
struct PracticeAnswer {
    QDateTime answered;  // UTC
    int testkind = 3;
    int testnumber = 1;
    int bankindex = 0;
    int yourans = 0;     // 1..5 for A..E
    int rightans = 0;    // the right answer it was marked by
    int seconds = 0;     // time taken, on the seam's clock
    double tpratio = 0;  // against the pace's allotment for the item's position
};

// A bank item's latest answer, in a section (confirmed) or in practice.
struct ItemMark {
    int index = 0;
    QDateTime at;  // when its section finished, or when it was answered in practice
    bool right = false;
};

// The share right of one type in one attempt.
struct TrendPoint {
    int attempt = 0;  // the attempt's number among its kind's, oldest first, from 1
    int asked = 0;
    int right = 0;
    int percent() const { return percentRight(right, asked); }
};

struct TrendLine {
    QString type;
    std::vector<TrendPoint> points;  // the attempts that asked the type, oldest first
};

// One section kind's attempts by question type.
struct KindTrend {
    int testkind = 3;
    int attempts = 0;              // of this kind, every one
    std::vector<TrendLine> lines;  // in the order of typesOf(testkind)
    Breakdown lastFive;            // byType over the kind's last five attempts
    // The type with the lowest share right over the last five attempts (of equals, the most
    // asked); none when they asked fewer than two types.
    const BreakdownLine* weakest() const;
};

// A point of a trend's chart: the share right at an attempt's number, or at the middle of a run
// of attempts pooled together.
struct ChartPoint {
    double attempt = 0;
    int percent = 0;
};
// How many consecutive attempts each point of a chart of `attempts` pools so that it has `most`
// points at most: 1 up to `most` attempts.
int pooledRun(int attempts, int most);
// A line's points, each attempt's own or, runs of `run` attempts pooled (right over asked of the
// run), at the run's middle; a run in which the type was not asked has no point.
std::vector<ChartPoint> chartPoints(const TrendLine& line, int run);

// "GRE-Verbal": a section kind's name as the test screen shows it.
QString kindName(int testkind);

// What a kind's chart shows, in words for a screen reader, and the weakest type named.
QString trendSummary(const KindTrend& t);
// "Weakest over your last five GRE-Verbal attempts: Antonyms, 4 of 12 right (33%)."
QString weakestText(const KindTrend& t);

// The temporary table questiontype(testkind, position, tier, type) on a connection, filled from
// questionType for every section kind, every position an answer can have and every tier a bank
// index can give; built once a connection.
bool buildQuestionTypes(const QSqlDatabase& db, QSqlError* failure);
// The statement that counts attempts' confirmed answers by type into typetally: every attempt
// not counted yet, or (`oneAttempt`) the attempt bound to its one value.
QString typeTallyInsert(bool oneAttempt);
