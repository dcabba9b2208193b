#include "results/pacechart.h"
#include "results/savedtest.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"

#include <QTest>

#include <cmath>

namespace {

// A section of test 1 at the Medium level with `answered` answers of `seconds` each (the last
// position on screen unanswered); every third answer wrong.
SharedRecord section(int answered, int seconds, int timepercent = 100)
{
    SharedRecord m;
    startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
    m.timepercent = timepercent;
    applySkillLevel(m, SkillLevel::Medium);
    for (int i = 1; i <= answered; ++i) {
        m.askedindex[i] = 30 + i;
        m.rightans[30 + i] = 2;
        m.yourans[i] = i % 3 == 0 ? 1 : 2;
        m.tminutes[i] = seconds / 60;
        m.tseconds[i] = seconds % 60;
    }
    m.qnum = answered + 1;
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
        QTest::newRow("timed out at question 12") << 11 << 60 << 100 << false << 10
                                                  << "The section ended before question 15, halfway.";
        QTest::newRow("reviewed from the file") << 30 << 60 << 100 << true << 10 << "behind the pace.";
        QTest::newRow("extended time, quick") << 30 << 40 << 150 << false << 0 << "ahead of the pace.";
    }
    void series()
    {
        QFETCH(int, answered);
        QFETCH(int, seconds);
        QFETCH(int, timepercent);
        QFETCH(bool, reviewed);
        SharedRecord m = section(answered, seconds, timepercent);
        if (reviewed) {
            SharedRecord fresh = section(0, 0, timepercent);
            QString error;
            QVERIFY2(restoreSavedBytes(fresh, savedTestBytes(m), &error), qPrintable(error));
            for (int i = 1; i <= 30; ++i)
                fresh.rightans[30 + i] = 2;  // the test bank's keys stand in for these
            m = fresh;
        }
        const PaceSeries s = paceSeries(m);
        QCOMPARE(int(s.points.size()), answered);
        QCOMPARE(s.sectionSeconds, 1800.0 * timepercent / 100);
        QCOMPARE(int(s.schedule.size()), 31);
        for (std::size_t k = 0; k < s.points.size(); ++k) {
            const PacePoint& p = s.points[k];
            QCOMPARE(p.position, int(k) + 1);
            QCOMPARE(p.seconds, seconds);
            QCOMPARE(p.allotted, m.paceschedule[p.position] - m.paceschedule[p.position - 1]);
            QCOMPARE(p.elapsed, double(seconds) * p.position);
            QCOMPARE(p.scheduled, m.paceschedule[p.position]);
            QCOMPARE(p.right, p.position % 3 != 0);
        }
        QTEST(s.overAllotted, "over");
        if (s.overAllotted > 0) {  // 60 s against the 45 s of questions 5 to 8: first at 5
            QCOMPARE(s.largestOverrun, 15);
            QCOMPARE(s.largestOverrunAt, 5);
            QVERIFY(paceSummary(s).contains(QStringLiteral("the largest overrun was 0:15 on question 5")));
        }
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
        QTest::newRow("time ran out on question 12") << 11 << 1800.004 << 12 << 1800 - 660;
        QTest::newRow("End Section before the first answer") << 0 << 75.9 << 1 << 75;
        QTest::newRow("ended on its last answer") << 30 << 1800.0 << 0 << 0;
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
        QCOMPARE(s.unanswered->elapsed, std::floor(elapsed));
        QVERIFY(paceSummary(s).contains(QStringLiteral("%1 was on screen").arg(position)));
    }
};

QTEST_GUILESS_MAIN(TestPaceChart)
#include "tst_pacechart.moc"
