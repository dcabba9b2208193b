/*
 * Checks the running section clock: runningTick turns a clock reading into the time-left caption,
 * the pace caption, the start label and expiry; holdClock and releaseClock cut a paused interval
 * out of the counted time; nextVisibleChange says when the next tick can next change what the
 * student sees. Each test builds a fresh running record with section() and drives it through
 * tickAt. tickAt takes the first tick at `start`, so every later reading is an elapsed time.
 */
#include "runner/sectionclock.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QTest>

// Lets QTest data columns and QFETCH carry SkillLevel values.
Q_DECLARE_METATYPE(SkillLevel)

namespace {
constexpr double start = 1000;  // clock reading of the first running tick

// A fresh record of test kind 3 at `level`, marked running so its ticks are taken as a section in
// progress.
SharedRecord section(SkillLevel level = SkillLevel::Medium)
{
    SharedRecord m;
    m.testkind = 3;
    applySkillLevel(m, level);
    m.running = 1;
    return m;
}

// The first call, while starttime is still 0, ticks once at `start` so the record takes that
// reading as its start. Every call then ticks at start + elapsed.
TickResult tickAt(SharedRecord& m, double elapsed)
{
    if (m.starttime == 0)
        runningTick(m, start);
    return runningTick(m, start + elapsed);
}
}  // namespace

class TestSectionClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Time left is 1799 minus the elapsed seconds, fraction dropped: 1499.5 leaves 299, shown as
    // 4: 59. From 300 s down the seconds show, and an even count shows a blank (4: 36, 2 s). Above
    // 300 s only the minutes show.
    void timeLeft_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("expired");
        QTest::newRow("first tick") << 0.001 << " 29: 00" << false;
        QTest::newRow("minutes only") << 600.5 << " 19: 00" << false;
        QTest::newRow("exactly 300 s left") << 1498.5 << " 5: 00" << false;
        QTest::newRow("299 s left") << 1499.5 << " 4: 59" << false;
        QTest::newRow("4:37") << 1521.5 << " 4: 37" << false;
        QTest::newRow("4:36 blinks") << 1522.5 << " " << false;
        QTest::newRow("4:07") << 1551.5 << " 4: 0 7" << false;
        QTest::newRow("3 s left") << 1795.5 << " 0: 0 3" << false;
        QTest::newRow("2 s left") << 1796.5 << " " << false;
        // At 1 s left the caption still shows, yet the section has already expired.
        QTest::newRow("1 s left expires") << 1797.5 << " 0: 0 1" << true;
    }
    void timeLeft()
    {
        QFETCH(double, elapsed);
        SharedRecord m = section();
        const TickResult r = tickAt(m, elapsed);
        QTEST(r.timeLeft, "caption");
        QTEST(r.expired, "expired");
    }

    void firstTickTakesTheStart()
    {
        SharedRecord m = section();
        m.qnum = 1;
        const TickResult r = runningTick(m, 4321.5);
        QCOMPARE(m.starttime, 4321.5);
        QCOMPARE(m.elapsed, 0.0);
        QCOMPARE(r.timeLeft, QStringLiteral(" 29: 00"));  // the clock never shows 30 minutes
        QCOMPARE(m.askedindex[1], std::optional<int>(31));
        QCOMPARE(m.newline, crlf);
    }

    // In this Medium section the pace steps every 50 s, and the digit after the point counts
    // tenths of a step: 25 s is 1 . 5 and 75 s is 2 . 5. The step number advances on the tick past
    // 50, and the tenths catch up one tick later.
    void paceCaptions()
    {
        SharedRecord m = section();
        QCOMPARE(tickAt(m, 25).pace, QStringLiteral(" 1 . 5"));
        QCOMPARE(tickAt(m, 49.99).pace, QStringLiteral(" 1 . 9"));
        QCOMPARE(tickAt(m, 50).pace, QStringLiteral(" 1 . 9"));  // 10 tenths show as 9; no advance yet
        QCOMPARE(tickAt(m, 50.001).pace, QStringLiteral(" 2 . 9"));
        QCOMPARE(m.pacenum, 2);
        QCOMPARE(tickAt(m, 50.002).pace, QStringLiteral(" 2 . 0"));
        QCOMPARE(tickAt(m, 75).pace, QStringLiteral(" 2 . 5"));
    }

    void startLabel()
    {
        SharedRecord m = section();
        // The start label shows through 20 s and is gone just after.
        QVERIFY(tickAt(m, 20).showStartLabel);
        QVERIFY(!tickAt(m, 20.001).showStartLabel);
    }

    // A pause or the help excludes its interval: the time left and the pace resume where they were.
    void intervalsAreExcluded()
    {
        SharedRecord paused = section(), plain = section();
        tickAt(paused, 100);
        holdClock(paused, ClockHold::Pause, start + 100);
        QCOMPARE(paused.running, 0);
        // Paused from 100 to 160, so the tick at 200 counts 200 − 60 = 140 s, the same as the
        // plain section's tick at 140.
        releaseClock(paused, ClockHold::Pause, start + 160);
        QCOMPARE(paused.running, 1);
        const TickResult a = tickAt(paused, 200);
        tickAt(plain, 100);  // the pace moves at most one step a tick: give both the same ticks
        const TickResult b = tickAt(plain, 140);
        QCOMPARE(paused.secsleft, plain.secsleft);
        QCOMPARE(paused.secsleft, 1799 - 140);
        QCOMPARE(a.pace, b.pace);
        QCOMPARE(paused.pacenum, plain.pacenum);
    }

    // The screen sleeps until nextVisibleChange; a tick anywhere in between must change nothing
    // the student sees, and the clock must make progress.
    void nothingChangesBeforeTheNextVisibleChange_data()
    {
        QTest::addColumn<SkillLevel>("level");
        QTest::newRow("low") << SkillLevel::Low;
        QTest::newRow("medium") << SkillLevel::Medium;
        QTest::newRow("high") << SkillLevel::High;
    }
    void nothingChangesBeforeTheNextVisibleChange()
    {
        QFETCH(SkillLevel, level);
        SharedRecord m = section(level);
        double e = 0.0004;
        TickResult r = tickAt(m, e);
        int ticks = 0;
        while (!r.expired) {
            e = m.elapsed;
            const double next = nextVisibleChange(m);
            QVERIFY(next >= e);
            for (double f : {0.25, 0.5, 0.999}) {
                // A copy, so the probe ticks leave m untouched and only the loop's own ticks move
                // it on.
                SharedRecord probe = m;
                const double at = e + (next - e) * f;
                // When next equals e there is no interval to probe.
                if (at <= e)
                    continue;
                const TickResult p = tickAt(probe, at);
                QVERIFY2(p.timeLeft == r.timeLeft && p.pace == r.pace && p.showStartLabel == r.showStartLabel &&
                             !p.expired,
                         qPrintable(QStringLiteral("a change at %1 before %2").arg(at).arg(next)));
            }
            e = next + 0.001;  // where the screen's timer wakes
            r = tickAt(m, e);
            // Bounds the loop in case expiry never comes.
            QVERIFY(++ticks < 10000);
        }
        // About one wake-up a second, a few more for the pace: not a thousand.
        QVERIFY2(ticks < 2600, qPrintable(QString::number(ticks)));
    }

    void pausedCaption_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("caption");
        QTest::newRow("even second") << 2.0 << " ";
        QTest::newRow("odd second") << 3.0 << "test is paused";
        QTest::newRow("fraction") << 2.5 << "test is paused";
    }
    void pausedCaption()
    {
        QFETCH(double, t);
        // The leading :: reaches the free function that this slot's own name hides.
        QTEST(::pausedCaption(t, t), "caption");
    }
};

// No widgets here, so a core application is enough.
QTEST_GUILESS_MAIN(TestSectionClock)
#include "tst_sectionclock.moc"
