#include "bank/bank.h"
#include "history/historystore.h"
#include "practice/practice.h"
#include "results/answerpage.h"
#include "results/breakdown.h"
#include "results/pacechart.h"
#include "runner/answering.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"

#include <QBuffer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>

namespace {

QDateTime at(int minute)
{
    return QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC).addSecs(60 * minute);
}

// A confirmed answer, or (confirmed false) the question left on screen when the section ended.
struct Given {
    int position;
    int index;
    bool right;
    bool confirmed = true;
};

// A GRE Verbal attempt (30 positions) of test `test` finished at `minute`: right answers are B,
// a wrong one D.
Attempt attempt(int minute, std::initializer_list<Given> given, int test = 1, int kind = 3)
{
    Attempt a;
    a.finished = at(minute);
    a.testkind = kind;
    a.testnumber = test;
    a.qcount = kindParams(kind).qcount;
    a.qnum = 1;
    for (const Given& g : given) {
        Attempt::Answer& r = a.answers[g.position];
        r.askedindex = g.index;
        r.yourans = g.right ? 2 : 4;
        r.rightans = 2;
        if (g.confirmed) {
            r.tminutes = 0;
            r.tseconds = 30;
            r.tpratio = 0.5;
            a.qnum = std::max(a.qnum, g.position + 1);
        }
    }
    a.answered = a.qnum - 1;
    return a;
}

PracticeAnswer practised(int minute, int index, bool right, int test = 1)
{
    PracticeAnswer p;
    p.answered = at(minute);
    p.testnumber = test;
    p.bankindex = index;
    p.yourans = right ? 1 : 3;
    p.rightans = 1;
    p.seconds = 20;
    p.tpratio = 0.4;
    return p;
}

const TrendLine* lineOf(const KindTrend& k, const QString& type)
{
    for (const TrendLine& l : k.lines)
        if (l.type == type)
            return &l;
    return nullptr;
}

// The indices of the items whose latest answer was wrong.
QList<int> missed(const std::vector<ItemMark>& marks)
{
    QList<int> out;
    for (const ItemMark& m : marks)
        if (!m.right)
            out << m.index;
    return out;
}

QList<int> indices(const std::vector<PracticeItem>& items)
{
    QList<int> out;
    for (const PracticeItem& i : items)
        out << i.index;
    return out;
}

const QString antonyms = QStringLiteral("Antonyms"), analogies = QStringLiteral("Analogies"),
              completions = QStringLiteral("Sentence completions"), reading = QStringLiteral("Reading comprehension");

}  // namespace

class TestPractice : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    int serial_ = 0;
    // A new history for each test.
    QString freshPath() { return dir_.filePath(QStringLiteral("history-%1.sqlite").arg(++serial_)); }

private Q_SLOTS:
    // The trends, counted in SQL, are the answer page's breakdown of each attempt: a whole
    // section from the bank, its question left on screen not counted.
    void trendsAreTheBreakdownOfEachAttempt()
    {
        SharedRecord m;
        startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
        applySkillLevel(m, SkillLevel::Medium);
        loadbank(m);
        for (int i = 1; i <= 21; ++i) {
            const int index = i <= 3 ? 30 + i : (i % 3) * 30 + i;  // every tier (the bank has no 1 to 3)
            m.askedindex[i] = index;
            m.yourans[i] = i % 4 == 0 ? m.rightans[index] % 5 + 1 : m.rightans[index];
            m.tminutes[i] = 0;
            m.tseconds[i] = 40;
            m.tpratio[i] = 0.7;
        }
        m.qnum = 21;  // 20 confirmed, the 21st on screen
        buildAnswerPage(m);
        HistoryStore store(freshPath());
        QString error;
        QVERIFY2(store.record(attemptOf(m, at(1)), &error), qPrintable(error));
        const std::vector<KindTrend> trends = store.typeTrends(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(trends.size(), std::size_t(1));
        QCOMPARE(trends[0].testkind, 3);
        QCOMPARE(trends[0].attempts, 1);
        const Breakdown expected = breakdownOf(m);
        QStringList asked;
        for (const BreakdownLine& l : expected.byType) {
            const TrendLine* line = lineOf(trends[0], l.name);
            QVERIFY2(line && line->points.size() == 1, qPrintable(l.name));
            QCOMPARE(line->points[0].attempt, 1);
            QCOMPARE(line->points[0].asked, l.asked);
            QCOMPARE(line->points[0].right, l.right);
            asked << l.name;
        }
        asked.sort();
        QCOMPARE(asked, (QStringList{analogies, antonyms, reading, completions}));
        // The lines come in the order the kind's types come in its positions.
        QStringList order;
        for (const TrendLine& l : trends[0].lines)
            order << l.type;
        QCOMPARE(order, typesOf(3));
    }

    // Position 26 is a sentence completion when asked from the hard tier, an analogy otherwise:
    // the type comes from the tier of the bank index asked.
    void typeFollowsTheTier_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("type");
        QTest::newRow("easy tier") << 26 << analogies;
        QTest::newRow("medium tier") << 56 << analogies;
        QTest::newRow("hard tier") << 86 << completions;
    }
    void typeFollowsTheTier()
    {
        QFETCH(int, index);
        HistoryStore store(freshPath());
        QString error;
        QVERIFY(store.record(attempt(1, {{26, index, false}}), &error));
        const std::vector<KindTrend> trends = store.typeTrends();
        QCOMPARE(trends.size(), std::size_t(1));
        QFETCH(QString, type);
        const TrendLine* line = lineOf(trends[0], type);
        QVERIFY(line && line->points.size() == 1);
        QCOMPARE(line->points[0].asked, 1);
        QCOMPARE(line->points[0].right, 0);
        QVERIFY(!trends[0].weakest());  // one type asked: none to name
        QVERIFY(weakestText(trends[0]).isEmpty());
    }

    // One line per type and per section kind, each attempt numbered among its kind's; the weakest
    // type is the one of the last five attempts of the kind, the sixth oldest not counted.
    void trendsByKindAndTheWeakestOfTheLastFive()
    {
        HistoryStore store(freshPath());
        QString error;
        // Antonyms (position 6) all wrong in the oldest attempt only; analogies (1, 2) half right
        // in the five after it; a GRE Math attempt in between.
        QVERIFY(store.record(attempt(1, {{1, 1, true}, {2, 2, true}, {6, 6, false}, {7, 7, false}}), &error));
        for (int minute = 2; minute <= 6; ++minute)
            QVERIFY(store.record(attempt(minute, {{1, 1, true}, {2, 2, false}, {6, 6, true}}), &error));
        QVERIFY(store.record(attempt(4, {{8, 8, false}, {1, 1, true}}, 1, 2), &error));
        const std::vector<KindTrend> trends = store.typeTrends(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(trends.size(), std::size_t(2));
        const KindTrend& math = trends[0].testkind == 2 ? trends[0] : trends[1];
        const KindTrend& verbal = trends[0].testkind == 3 ? trends[0] : trends[1];
        QCOMPARE(math.attempts, 1);
        QCOMPARE(verbal.attempts, 6);
        QCOMPARE(lineOf(math, QStringLiteral("Quantitative comparison"))->points[0].asked, 1);
        QCOMPARE(lineOf(math, QStringLiteral("Problem solving"))->points[0].right, 1);

        const TrendLine* ant = lineOf(verbal, antonyms);
        QCOMPARE(ant->points.size(), std::size_t(6));
        QCOMPARE(ant->points[0].attempt, 1);
        QCOMPARE(ant->points[0].asked, 2);
        QCOMPARE(ant->points[0].percent(), 0);
        QCOMPARE(ant->points[5].attempt, 6);
        QCOMPARE(ant->points[5].percent(), 100);
        QCOMPARE(lineOf(verbal, analogies)->points[3].percent(), 50);
        QVERIFY(lineOf(verbal, reading)->points.empty());

        const BreakdownLine* weakest = verbal.weakest();
        QVERIFY(weakest);
        QCOMPARE(weakest->name, analogies);
        QCOMPARE(weakest->asked, 10);
        QCOMPARE(weakest->right, 5);
        QCOMPARE(weakestText(verbal),
                 QStringLiteral("Weakest over your last 5 GRE-Verbal attempts: Analogies, 5 of 10 right (50%)."));
        QVERIFY(trendSummary(verbal).contains(QStringLiteral("Antonyms: 0% in attempt 1, 100% in attempt 6")));
        QVERIFY(trendSummary(verbal).endsWith(weakestText(verbal)));
        QCOMPARE(math.weakest()->name, QStringLiteral("Quantitative comparison"));
        // One kind's alone, as Past Results reads them: the same as among all.
        const std::vector<KindTrend> verbalOnly = store.typeTrends(3, &error);
        QCOMPARE(verbalOnly.size(), std::size_t(1));
        QCOMPARE(verbalOnly[0].attempts, verbal.attempts);
        QCOMPARE(trendSummary(verbalOnly[0]), trendSummary(verbal));
        QVERIFY(store.typeTrends(4, &error).empty() && error.isEmpty());

        // A deleted attempt takes its counts with it.
        const std::vector<Attempt> all = store.attempts();
        QVERIFY(store.remove(all.back().id, &error));  // the oldest
        for (const KindTrend& k : store.typeTrends())
            if (k.testkind == 3) {
                QCOMPARE(k.attempts, 5);
                QCOMPARE(lineOf(k, antonyms)->points.size(), std::size_t(5));
                QCOMPARE(lineOf(k, antonyms)->points[0].percent(), 100);
            }
    }

    // A chart shows every attempt up to its most points; beyond, runs of attempts pooled, each
    // at its middle, its share right that of the run's answers together.
    void chartPointsPoolAttempts_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("run");
        QTest::addColumn<QList<double>>("at");
        QTest::addColumn<QList<int>>("percent");
        // The type asked in attempts 1, 2, 4, 7, 8 and 9: 1 of 2, 2 of 2, 0 of 1, 1 of 1, 1 of 4, 3 of 3.
        QTest::newRow("every attempt") << 9 << 1 << QList<double>{1, 2, 4, 7, 8, 9}
                                       << QList<int>{50, 100, 0, 100, 25, 100};
        QTest::newRow("three a point") << 1500 << 3 << QList<double>{2, 5, 8} << QList<int>{75, 0, 63};
        QTest::newRow("two a point") << 1000 << 2 << QList<double>{1.5, 3.5, 7.5, 9.5} << QList<int>{75, 0, 40, 100};
    }
    void chartPointsPoolAttempts()
    {
        QFETCH(int, attempts);
        QFETCH(int, run);
        QCOMPARE(pooledRun(attempts, 500), run);
        TrendLine line{antonyms, {{1, 2, 1}, {2, 2, 2}, {4, 1, 0}, {7, 1, 1}, {8, 4, 1}, {9, 3, 3}}};
        QList<double> at;
        QList<int> percent;
        for (const ChartPoint& p : chartPoints(line, run)) {
            at << p.attempt;
            percent << p.percent;
        }
        QTEST(at, "at");
        QTEST(percent, "percent");
    }

    // An empty history has no trends, and says nothing went wrong.
    void noAttemptsNoTrends()
    {
        HistoryStore store(freshPath());
        QString error;
        QVERIFY(store.typeTrends(&error).empty());
        QVERIFY(error.isEmpty());
        QVERIFY(store.itemMarks(3, 1, &error).empty());
        QVERIFY(error.isEmpty());
    }

    // "Answered wrong and not since right": each item's latest answer, in a section or in
    // practice, of this test only; the question on screen when a section ended is not an answer.
    void missedAndNotSinceRight()
    {
        HistoryStore store(freshPath());
        QString error;
        // Minute 1: 6 and 7 wrong, 8 right, 9 on screen (wrong choice, not confirmed).
        QVERIFY(store.record(attempt(1, {{6, 6, false}, {7, 7, false}, {8, 8, true}, {9, 9, false, false}}), &error));
        // Minute 2, test 2: 10 wrong; another test's items are its own.
        QVERIFY(store.record(attempt(2, {{10, 10, false}}, 2), &error));
        // Minute 3, in practice: 6 right; 8 wrong.
        QVERIFY(store.recordPractice(practised(3, 6, true), &error));
        QVERIFY(store.recordPractice(practised(3, 8, false), &error));
        // Minute 4, a section: 7 right, then in the same second (a practice after it) wrong again.
        QVERIFY(store.record(attempt(4, {{7, 7, true}}), &error));
        QVERIFY(store.recordPractice(practised(4, 7, false), &error));
        // Two practice answers of 11 in one second: the later recorded counts.
        QVERIFY(store.recordPractice(practised(5, 11, false), &error));
        QVERIFY(store.recordPractice(practised(5, 11, true), &error));

        const std::vector<ItemMark> marks = store.itemMarks(3, 1, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QList<int> answered;
        for (const ItemMark& m : marks)
            answered << m.index;
        QCOMPARE(answered, (QList<int>{6, 7, 8, 11}));  // 9 was never answered
        QCOMPARE(missed(marks), (QList<int>{7, 8}));
        QCOMPARE(marks[0].at, at(3));
        QCOMPARE(missed(store.itemMarks(3, 2)), QList<int>{10});

        // Right again in a later section: no longer missed.
        QVERIFY(store.record(attempt(6, {{8, 8, true}}), &error));
        QCOMPARE(missed(store.itemMarks(3, 1)), QList<int>{7});
        // Two sections that finished in the same second: the later recorded counts.
        QVERIFY(store.record(attempt(7, {{12, 12, false}, {13, 13, true}}), &error));
        QVERIFY(store.record(attempt(7, {{12, 12, true}, {13, 13, false}}), &error));
        QCOMPARE(missed(store.itemMarks(3, 1)), (QList<int>{7, 13}));
        // The attempt that held an item's latest answer deleted: the answer before it counts again.
        QVERIFY(store.remove(store.attempts().front().id, &error));
        QCOMPARE(missed(store.itemMarks(3, 1)), (QList<int>{7, 12}));
        QVERIFY(store.remove(store.attempts().back().id, &error));  // minute 1's: each item answered since
        QCOMPARE(missed(store.itemMarks(3, 1)), (QList<int>{7, 12}));
    }

    // Practice answers stand in a table of their own: never an attempt, a score, a point of the
    // score chart, a line of the export or a count of the trends.
    void practiceNeverCountsAsAnAttempt()
    {
        HistoryStore store(freshPath());
        QString error;
        QVERIFY(store.record(attempt(1, {{6, 6, false}}), &error));
        QBuffer before;
        before.open(QIODevice::WriteOnly);
        QVERIFY(store.exportCsv(&before, &error));
        for (int i = 1; i <= 5; ++i)
            QVERIFY2(store.recordPractice(practised(2, i, true), &error), qPrintable(error));
        QCOMPARE(store.count(), 1);
        QCOMPARE(store.attempts().size(), std::size_t(1));
        QCOMPARE(store.scoresBySection().at(0).scores.size(), std::size_t(1));
        QBuffer after;
        after.open(QIODevice::WriteOnly);
        QVERIFY(store.exportCsv(&after, &error));
        QCOMPARE(after.data(), before.data());
        const std::vector<KindTrend> trends = store.typeTrends();
        QCOMPARE(trends[0].attempts, 1);
        QCOMPARE(lineOf(trends[0], analogies)->points.size(), std::size_t(0));
        QCOMPARE(lineOf(trends[0], antonyms)->points.size(), std::size_t(1));
        // Every value as it was given.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(store.path());
        QVERIFY(db.open());
        {
            QSqlQuery q(db);
            QVERIFY(
                q.exec(QStringLiteral("SELECT answered, testkind, testnumber, bankindex, yourans, rightans, seconds, "
                                      "tpratio FROM practice ORDER BY id LIMIT 1")) &&
                q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("2026-12-13T10:02:00Z"));
            QCOMPARE(q.value(1).toInt(), 3);
            QCOMPARE(q.value(2).toInt(), 1);
            QCOMPARE(q.value(3).toInt(), 1);
            QCOMPARE(q.value(4).toInt(), 1);
            QCOMPARE(q.value(5).toInt(), 1);
            QCOMPARE(q.value(6).toInt(), 20);
            QCOMPARE(q.value(7).toDouble(), 0.4);
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("look"));
    }

    // A history that cannot be written says so, and keeps nothing.
    void practiceInAReadOnlyHistoryFails()
    {
        const QString path = freshPath();
        {
            HistoryStore create(path);
        }
        HistoryStore store(path, HistoryOptions{1000, true});
        QVERIFY2(store.isOpen(), qPrintable(store.notice()));
        QString error;
        QVERIFY(!store.recordPractice(practised(1, 6, true), &error));
        QVERIFY2(error.contains(QStringLiteral("could not be added")), qPrintable(error));
        QVERIFY(store.itemMarks(3, 1).empty());
    }

    // Which items Practice offers: the chosen types and levels in the chosen scope, the never
    // answered first in bank order, then the longest unanswered; as many as asked for.
    void choosingItems_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("expected");
        const QStringList ant{antonyms};
        const QStringList all = difficultyLevels();
        // Antonyms of the medium tier are 36, 37, 48, 49, 59, 60; 37 missed at minute 2, 48
        // missed at minute 1, 49 right at minute 3. Rated index % 5 + 1: 36 and 60 easy, 37
        // medium, 48, 49 and 59 hard.
        QTest::newRow("all antonyms") << int(PracticeScope::All) << ant << all << 0 << QList<int>{36, 59, 60, 48, 37, 49};
        QTest::newRow("five antonyms") << int(PracticeScope::All) << ant << all << 5 << QList<int>{36, 59, 60, 48, 37};
        QTest::newRow("missed antonyms") << int(PracticeScope::Missed) << ant << all << 0 << QList<int>{48, 37};
        QTest::newRow("one missed") << int(PracticeScope::Missed) << ant << all << 1 << QList<int>{48};
        QTest::newRow("never asked antonyms") << int(PracticeScope::NeverAsked) << ant << all << 20 << QList<int>{36, 59, 60};
        QTest::newRow("missed analogies")
            << int(PracticeScope::Missed) << QStringList{analogies} << all << 0 << QList<int>{31};
        QTest::newRow("no type") << int(PracticeScope::All) << QStringList{} << all << 0 << QList<int>{};
        QTest::newRow("missed of two types")
            << int(PracticeScope::Missed) << QStringList{analogies, antonyms} << all << 10 << QList<int>{48, 37, 31};
        QTest::newRow("easy antonyms") << int(PracticeScope::All) << ant << QStringList{QStringLiteral("Easy")} << 0
                                       << QList<int>{36, 60};
        QTest::newRow("hard missed antonyms")
            << int(PracticeScope::Missed) << ant << QStringList{QStringLiteral("Hard")} << 0 << QList<int>{48};
        QTest::newRow("medium and hard, never asked") << int(PracticeScope::NeverAsked) << ant
                                                      << QStringList{QStringLiteral("Medium"), QStringLiteral("Hard")}
                                                      << 0 << QList<int>{59};
        QTest::newRow("no level") << int(PracticeScope::All) << ant << QStringList{} << 0 << QList<int>{};
    }
    void choosingItems()
    {
        QFETCH(int, scope);
        QFETCH(QStringList, types);
        QFETCH(QStringList, levels);
        QFETCH(int, count);
        std::vector<PracticeItem> bank;
        for (int index = 31; index <= 60; ++index)
            bank.push_back({index, index - 30, 1, questionType(3, index - 30, 1), difficultyLevel(index % 5 + 1, 1)});
        const std::vector<ItemMark> marks{
            {31, at(4), false}, {37, at(2), false}, {48, at(1), false}, {49, at(3), true}};
        QTEST(indices(practiceItems(bank, types, levels, static_cast<PracticeScope>(scope), marks, count)), "expected");
    }

    // An item's level follows its rating; an unrated one takes its tier's.
    void levelsOfItems_data()
    {
        QTest::addColumn<int>("rating");
        QTest::addColumn<int>("tier");
        QTest::addColumn<QString>("level");
        QTest::newRow("1 in the hard tier") << 1 << 2 << QStringLiteral("Easy");
        QTest::newRow("2") << 2 << 0 << QStringLiteral("Easy");
        QTest::newRow("3 in the easy tier") << 3 << 0 << QStringLiteral("Medium");
        QTest::newRow("4") << 4 << 1 << QStringLiteral("Hard");
        QTest::newRow("5") << 5 << 2 << QStringLiteral("Hard");
        QTest::newRow("unrated, lowest tier") << 0 << 0 << QStringLiteral("Easy");
        QTest::newRow("unrated, middle tier") << 0 << 1 << QStringLiteral("Medium");
        QTest::newRow("unrated, fourth tier") << 0 << 3 << QStringLiteral("Hard");
    }
    void levelsOfItems()
    {
        QFETCH(int, rating);
        QFETCH(int, tier);
        QTEST(difficultyLevel(rating, tier), "level");
    }

    // The bank's items as a section asks them: every entry of the test, with its position, tier
    // and type.
    void bankItemsOfTheTest()
    {
        SharedRecord m;
        startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
        applySkillLevel(m, SkillLevel::Medium);
        loadbank(m);
        const std::vector<PracticeItem> items = bankItems(m);
        QCOMPARE(items.size(), bankContent(3, 1)->entries.size());
        for (const PracticeItem& i : items) {
            QCOMPARE(i.position, (i.index - 1) % 30 + 1);
            QCOMPARE(i.tier, (i.index - 1) / 30);
            QCOMPARE(i.type, questionType(3, i.position, i.tier));
        }
        QVERIFY(std::any_of(items.begin(), items.end(), [](const PracticeItem& i) { return i.index == 86; }));
    }

    // Check marks the chosen answer at once: its time on the seam's clock against the allotment
    // of the pace in force for the item's position; no choice, or a second Check, marks nothing.
    void checkingAnswers()
    {
        SharedRecord m;
        startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
        m.timepercent = 150;
        applySkillLevel(m, SkillLevel::High);
        loadbank(m);
        const std::vector<PracticeItem> items = bankItems(m);
        std::vector<PracticeItem> two;
        for (const PracticeItem& i : items)
            if (i.index == 36 || i.index == 86)
                two.push_back(i);
        PracticeSession s(two);
        s.start(100.0);
        QCOMPARE(s.number(), 1);
        QVERIFY(!s.check(m, 110.0));  // nothing chosen
        s.choose(m.rightans[36]);
        const auto first = s.check(m, 142.7);
        QVERIFY(first);
        QVERIFY(first->right());
        QCOMPARE(first->seconds, 42);
        QCOMPARE(first->allotted, allottedSeconds(m, 6));
        QCOMPARE(first->ratio, timeRatio(42, allottedSeconds(m, 6)));
        QVERIFY(!s.check(m, 150.0));       // checked already
        s.choose(m.rightans[36] % 5 + 1);  // too late to change
        QCOMPARE(s.results().size(), std::size_t(1));
        QVERIFY(s.results()[0].right());
        const QString text = checkedText(m, *first);
        QCOMPARE(text.section(QStringLiteral("\r\n"), 0, 1),
                 QStringLiteral("Right: %1.\r\nTime: 0:42 against the %2 the pace allots to question 6: a time ratio "
                                "of %3.")
                     .arg(answerLetter(m.rightans[36]), minutesAndSeconds(allottedSeconds(m, 6)),
                          QString::number(first->ratio, 'f', 1)));
        QVERIFY(text.endsWith(QStringLiteral("Explanation: ") + m.explain[36]));

        QVERIFY(s.next(200.0));
        QCOMPARE(s.number(), 2);
        QVERIFY(!s.chosen());
        const int wrong = m.rightans[86] % 5 + 1;
        s.choose(wrong);
        const auto second = s.check(m, 199.0);  // a clock that went back counts no time
        QVERIFY(second && !second->right());
        QCOMPARE(second->seconds, 0);
        QVERIFY(checkedText(m, *second)
                    .startsWith(QStringLiteral("Wrong: you chose %1; the right answer is %2.")
                                    .arg(answerLetter(wrong), answerLetter(m.rightans[86]))));
        QVERIFY(!s.next(210.0));
        QVERIFY(s.finished());

        const Breakdown b = s.breakdown();
        QCOMPARE(b.byType.size(), std::size_t(2));
        QCOMPARE(b.byType[0].name, antonyms);
        QCOMPARE(b.byType[1].name, completions);  // position 26 of the hard tier
        QCOMPARE(b.byTier.size(), std::size_t(2));
        QCOMPARE(b.longestWrongRunFrom, 2);
        QCOMPARE(practiceSummary(s.results()), QStringLiteral("1 of 2 right. Mean time 0:21 a question, %1 of the time "
                                                              "allotted.")
                                                   .arg(QString::number((first->ratio + 0) / 2, 'f', 1)));
        QCOMPARE(practiceSummary({}), QStringLiteral("No question was checked."));

        const PracticeAnswer kept = practiceAnswer(m, *second, QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC));
        QCOMPARE(kept.bankindex, 86);
        QCOMPARE(kept.yourans, wrong);
        QCOMPARE(kept.rightans, m.rightans[86]);
        QCOMPARE(kept.testkind, 3);
        QCOMPARE(kept.testnumber, 1);
    }
};

QTEST_GUILESS_MAIN(TestPractice)
#include "tst_practice.moc"
