/*
 * Checks the pace chart's data and wording and the axis ticks its charts use. Each series row
 * builds a section with section(), sometimes passes it through the saved-test bytes, then compares
 * every PacePoint from paceSeries with the record's cumulative paceschedule. It also checks the
 * overrun, the halfway lead and the paceSummary text. questionLeftOnScreen sets the section clock
 * to check the entry for the question still on screen. ticks and fitting check the step rules of
 * axisTicks and fittingTicks over ordinary, huge, infinite, NaN and reversed ranges.
 */
#include "results/axisticks.h"
#include "results/pacechart.h"
#include "results/savedtest.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// A section of test 1 at the Medium level with `answered` answers of `seconds` each (the last
// position on screen unanswered); every third answer wrong.
SharedRecord section(int answered, int seconds, int timepercent = 100)
{
    SharedRecord m;
    startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
    // timepercent is set before applySkillLevel; series expects sectionSeconds to follow it, 1800
    // s at 100 and 2700 s at 150.
    m.timepercent = timepercent;
    applySkillLevel(m, SkillLevel::Medium);
    // Position i asks bank question 30 + i, whose key is 2. Answering 1 at every third position
    // makes positions 3, 6, 9 and so on wrong, and a 60 s answer is stored as 1 minute 0 seconds.
    for (int i = 1; i <= answered; ++i) {
        m.askedindex[i] = 30 + i;
        m.rightans[30 + i] = 2;
        m.yourans[i] = i % 3 == 0 ? 1 : 2;
        m.tminutes[i] = seconds / 60;
        m.tseconds[i] = seconds % 60;
    }
    // qnum is one past the last confirmed answer, so it is the position on screen: 31 once all 30
    // are answered.
    m.qnum = answered + 1;
    // With all 30 answered no position is left on screen, so nothing past 30 is written.
    if (answered < 30) {
        m.askedindex[answered + 1] = 31 + answered;
        m.yourans[answered + 1] = 3;  // chosen, never confirmed: no time
    }
    return m;
}

}  // namespace

class TestPaceChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void series_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("timepercent");
        QTest::addColumn<bool>("reviewed");  // through the saved-test file
        QTest::addColumn<int>("over");
        QTest::addColumn<QString>("summaryEnd");
        // Medium allots 45 to 55 s to questions 1 to 10 and 60 s or more to the rest: 60 s each runs
        // over on the first ten only.
        QTest::newRow("all answered") << 30 << 60 << 100 << false << 10 << "behind the pace.";
        // 11 answers of 60 s use 660 s, so question 15, the halfway mark, is never reached, and
        // the summary says so instead of giving a lead.
        QTest::newRow("timed out at question 12") << 11 << 60 << 100 << false << 10
                                                  << "The section ended before question 15, halfway.";
        QTest::newRow("reviewed from the file") << 30 << 60 << 100 << true << 10 << "behind the pace.";
        // At 150 percent every allotment is stretched, so 40 s answers never run over and the
        // section ends ahead.
        QTest::newRow("extended time, quick") << 30 << 40 << 150 << false << 0 << "ahead of the pace.";
    }
    void series()
    {
        QFETCH(int, answered);
        QFETCH(int, seconds);
        QFETCH(int, timepercent);
        QFETCH(bool, reviewed);
        SharedRecord m = section(answered, seconds, timepercent);
        // The review path writes the section with savedTestBytes and reads it into a fresh record,
        // so the chart is checked on only what a file carries. File rows hold index, answer,
        // minutes, seconds and ratio but no keys, which is why the keys are set again below.
        if (reviewed) {
            SharedRecord fresh = section(0, 0, timepercent);
            QString error;
            QVERIFY2(restoreSavedBytes(fresh, savedTestBytes(m), &error), qPrintable(error));
            for (int i = 1; i <= 30; ++i)
                fresh.rightans[30 + i] = 2;  // the test bank's keys stand in for these
            m = fresh;
        }
        const PaceSeries s = paceSeries(m);
        // Only confirmed answers become points and the position left on screen is not one, so 11
        // answers give 11 points.
        QCOMPARE(int(s.points.size()), answered);
        QCOMPARE(s.sectionSeconds, 1800.0 * timepercent / 100);
        // One schedule entry per position plus one for the start, 31 in all.
        QCOMPARE(int(s.schedule.size()), 31);
        for (std::size_t k = 0; k < s.points.size(); ++k) {
            const PacePoint& p = s.points[k];
            QCOMPARE(p.position, int(k) + 1);
            QCOMPARE(p.seconds, seconds);
            // Allotted time is the gap between neighbouring cumulative schedule entries, and
            // elapsed is the running sum of answer times: at 60 s each, position 4 has 240 s
            // elapsed.
            QCOMPARE(p.allotted, m.paceschedule[p.position] - m.paceschedule[p.position - 1]);
            QCOMPARE(p.elapsed, double(seconds) * p.position);
            QCOMPARE(p.scheduled, m.paceschedule[p.position]);
            QCOMPARE(p.right, p.position % 3 != 0);
        }
        QTEST(s.overAllotted, "over");
        if (s.overAllotted > 0) {  // 60 s against the 45 s of questions 5 to 8: first at 5
            QCOMPARE(s.largestOverrun, 15);
            QCOMPARE(s.largestOverrunAt, 5);
            // The overrun is written as minutes and two-digit seconds, so 15 s appears as 0:15.
            QVERIFY(paceSummary(s).contains(QStringLiteral("the largest overrun was 0:15 on question 5")));
        }
        // The lead exists only once question 15 is answered. It is the schedule at 15 minus the
        // time used, so 60 s answers give paceschedule[15] - 900, which is negative when behind.
        QCOMPARE(s.halfwayLead.has_value(), answered >= 15);
        if (s.halfwayLead)
            QCOMPARE(*s.halfwayLead, m.paceschedule[15] - 15.0 * seconds);
        const QString summary = paceSummary(s);
        QFETCH(QString, summaryEnd);
        QVERIFY2(summary.endsWith(summaryEnd), qPrintable(summary));
        QVERIFY(summary.startsWith(QStringLiteral("Pace chart of %1 answered question").arg(answered)));
    }

    // The question on screen when the section ended has its time until the end: the chart shows
    // it, and its line reaches the section's real end. A saved test does not know that time.
    void questionLeftOnScreen_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<double>("elapsed");  // the section's clock when it ended
        QTest::addColumn<int>("position");    // of the question left on screen; 0: none
        QTest::addColumn<int>("seconds");
        // 11 answers of 60 s end at 660 s. The clock of 1800.004 is floored to 1800, which leaves
        // 1140 s for question 12.
        QTest::newRow("time ran out on question 12") << 11 << 1800.004 << 12 << 1800 - 660;
        // No answer was confirmed, so question 1 gets the whole floored clock, 75 s.
        QTest::newRow("End Section before the first answer") << 0 << 75.9 << 1 << 75;
        // A section that ended on its last answer has no question on screen.
        QTest::newRow("ended on its last answer") << 30 << 1800.0 << 0 << 0;
        // A zero clock, as after reading a file, gives no on-screen entry even though a position
        // is still unanswered.
        QTest::newRow("a saved test: no clock") << 11 << 0.0 << 0 << 0;
    }
    void questionLeftOnScreen()
    {
        QFETCH(int, answered);
        QFETCH(double, elapsed);
        QFETCH(int, position);
        QFETCH(int, seconds);
        SharedRecord m = section(answered, 60);
        m.elapsed = elapsed;
        const PaceSeries s = paceSeries(m);
        QCOMPARE(int(s.points.size()), answered);
        QCOMPARE(s.unanswered.has_value(), position > 0);
        if (!s.unanswered)
            return;
        QCOMPARE(s.unanswered->position, position);
        QCOMPARE(s.unanswered->seconds, seconds);
        // The on-screen entry's elapsed is the floored clock, not the sum of the answer times.
        QCOMPARE(s.unanswered->elapsed, std::floor(elapsed));
        QVERIFY(paceSummary(s).contains(QStringLiteral("%1 was on screen").arg(position)));
    }

    // The charts' axes: a step of 1, 2 or 5 times a power of ten (seconds: up to 20 s, then whole
    // minutes) that leaves at most `most` intervals, whatever the values.
    void ticks_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("most");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<bool>("widen");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // From 1 to 30 in at most 6 intervals: step 2 would need 14 intervals and step 5 needs 5.
        // Without widening, ticks start at the first multiple of 5 in range, hence 5 to 30.
        QTest::newRow("30 questions") << 1.0 << 30.0 << 6 << false << false << 5.0 << "5" << "30";
        QTest::newRow("scores 200 to 800") << 200.0 << 800.0 << 6 << false << false << 100.0 << "200" << "800";
        QTest::newRow("one attempt") << 1.0 << 1.0 << 8 << false << false << 1.0 << "1" << "1";
        QTest::newRow("12 attempts in 8") << 1.0 << 12.0 << 8 << false << false << 2.0 << "2" << "12";
        // Widened to whole steps, 0 to 95 s in at most 5 intervals takes 20 s steps and runs from
        // 0:00 to 1:40.
        QTest::newRow("question times to 95 s") << 0.0 << 95.0 << 5 << true << true << 20.0 << "0:00" << "1:40";
        QTest::newRow("a 30-minute section") << 0.0 << 1801.0 << 7 << true << true << 300.0 << "0:00" << "35:00";
        // 200 s in 5 intervals would take 50 s steps, but past 20 s only whole minutes are used,
        // so 60 s steps run from 0:00 to 4:00.
        QTest::newRow("seconds past 20 s go to minutes") << 0.0 << 200.0 << 5 << true << true << 60.0 << "0:00"
                                                          << "4:00";
        QTest::newRow("a question of 100000 minutes") << 0.0 << 6e6 << 20 << true << true << 3e5 << "0:00"
                                                      << "100000:00";
        QTest::newRow("a billion attempts") << 1.0 << 1e9 << 8 << false << false << 2e8 << "200000000"
                                            << "1000000000";
        // The bound is held to mostTickIntervals, so asking for 1000 still gives 20 intervals of
        // 50000.
        QTest::newRow("no more than the bound asked") << 0.0 << 1e6 << 1000 << false << true << 5e4 << "0"
                                                       << "1000000";
        // The infinite end is covered by 9 steps of 1.2e11 s, which reach 1.08e12 s and are
        // labelled 18000000000:00.
        QTest::newRow("infinite") << 0.0 << inf << 10 << true << true << 1.2e11 << "0:00" << "18000000000:00";
        QTest::newRow("not a number") << nan << 10.0 << 5 << false << true << 2.0 << "0" << "10";
        // With both ends infinite the ticks run from -1e12 to 1e12 in 4 intervals of 5e11.
        QTest::newRow("minus infinity to infinity") << -inf << inf << 4 << false << true << 5e11 << "-1000000000000"
                                                    << "1000000000000";
        // Reversed ends give the same ticks as 1 to 30.
        QTest::newRow("upside down") << 30.0 << 1.0 << 6 << false << false << 5.0 << "5" << "30";
        // A bound of 0 counts as 1, so there is one interval, from 0 to 100.
        QTest::newRow("no room asked for") << 0.0 << 100.0 << 0 << false << true << 100.0 << "0" << "100";
    }
    void ticks()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, most);
        QFETCH(bool, seconds);
        QFETCH(bool, widen);
        const AxisTicks t = axisTicks(low, high, most, seconds ? AxisUnit::Seconds : AxisUnit::Count, widen);
        QTEST(t.step, "step");
        QCOMPARE(t.labels.size(), t.values.size());
        QVERIFY(!t.values.empty());
        QTEST(t.labels.front(), "first");
        QTEST(t.labels.back(), "last");
        // Whatever count is asked for, the intervals stay between 1 and mostTickIntervals.
        QVERIFY(int(t.values.size()) - 1 <= std::clamp(most, 1, mostTickIntervals));
        // The span: what was asked for, or the whole steps that cover it.
        QVERIFY(t.from <= t.values.front() && t.values.back() <= t.to);
        // Unwidened ticks lie inside from..to. When widened, the span is exactly the first tick to
        // the last.
        if (widen)
            QCOMPARE(std::pair(t.from, t.to), std::pair(t.values.front(), t.values.back()));
        for (std::size_t i = 0; i < t.values.size(); ++i) {
            // Every tick is a whole multiple of the step, and neighbours differ by exactly one
            // step, so the ticks do not drift.
            QCOMPARE(t.values[i], std::round(t.values[i] / t.step) * t.step);
            if (i > 0)
                QCOMPARE(t.values[i] - t.values[i - 1], t.step);
        }
    }

    // The most ticks whose labels fit the axis's length, as Qt Charts shares it out: here labels
    // 6 pixels a character wide (across) or 14 high (along), 8 pixels of padding.
    void fitting_data()
    {
        QTest::addColumn<double>("high");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<bool>("across");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("labels");
        QTest::newRow("30 questions on a wide axis") << 30.0 << false << true << 1200.0 << 1.0 << 30;
        // On 300 pixels, step 2 gives 15 labels and a share of 300 / 16 = 18.75 pixels, less than
        // the 13 + 8 that "30" needs. So step 5 is used, with 6 labels of about 43 pixels each.
        QTest::newRow("30 questions on 300 pixels") << 30.0 << false << true << 300.0 << 5.0 << 6;
        // Widened over 0 to 1801 s, 600 s steps give 5 labels and 20 pixels each, under the 22 a
        // label needs with padding. So 1200 s steps give 3 labels of 30 pixels each.
        QTest::newRow("a section's minutes on 120 pixels") << 1801.0 << true << false << 120.0 << 1200.0 << 3;
        QTest::newRow("a section's minutes on 480 pixels") << 1801.0 << true << false << 480.0 << 120.0 << 17;
        QTest::newRow("wild times on 480 pixels") << 6e12 << true << false << 480.0 << 6e10 << 18;
        // 30 pixels leave 15 pixels for one label, under its 22, yet a single label is still
        // returned.
        QTest::newRow("hardly any room: the highest alone") << 1801.0 << true << false << 30.0 << 300.0 << 1;
    }
    void fitting()
    {
        QFETCH(double, high);
        QFETCH(bool, seconds);
        QFETCH(bool, across);
        QFETCH(double, length);
        // A label across the axis takes 6 pixels a character plus 1; a label along it takes 14
        // pixels whatever its length.
        const auto extent = [across](const QString& label) { return across ? 6.0 * label.size() + 1 : 14.0; };
        // Counts start at 1 and times at 0; only times are widened to whole steps.
        const double low = seconds ? 0 : 1;
        const AxisTicks t = fittingTicks(low, high, seconds ? AxisUnit::Seconds : AxisUnit::Count, seconds,
                                         LabelRoom{length, 1, 8}, extent);
        QTEST(t.step, "step");
        QTEST(int(t.labels.size()), "labels");
        // The span reaches from low to high, with high counted only up to 1e12.
        QVERIFY(t.from <= low && t.to >= std::min(high, 1e12));  // the highest alone still spans them all
        // Each label's share is length / (labels + 1): 6 labels on 300 pixels get about 42.9
        // pixels each, and a label with its 8 pixels of padding must fit in that.
        const double part = length / (double(t.labels.size()) + 1);
        for (const QString& label : t.labels)
            QVERIFY2(t.labels.size() == 1 || extent(label) + 8 <= part, qPrintable(label));
    }
};

QTEST_GUILESS_MAIN(TestPaceChart)
#include "tst_pacechart.moc"
