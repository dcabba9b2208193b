/*
 * Checks answering a question. chooseAnswer records a choice; the first pressNext arms it and the
 * second confirms it. Confirming records the time, moves the ability by a step and picks the next
 * bank tier through tierOffset. Nothing is recorded while stopped or without a choice, a new
 * choice disarms, and the 30th confirmation finishes the section.
 */
#include "runner/answering.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QTest>

namespace {

SharedRecord section(int timepercent = 100)
{
    SharedRecord m;
    m.testkind = 3;
    m.timepercent = timepercent;
    // fillStepWeights supplies the ability steps that confirmations use.
    fillStepWeights(m);
    applySkillLevel(m, SkillLevel::Medium);
    // Confirmation records only while running is set.
    m.running = 1;
    return m;
}

// Shows the current question (as the tick does), answers it and confirms at `elapsed`.
NextOutcome answer(SharedRecord& m, bool right, double elapsed)
{
    // The question asked is bankoffset + qnum, so the tier chosen after the previous answer
    // decides which bank entry is asked.
    const int index = m.bankoffset + m.qnum;
    m.askedindex[m.qnum] = index;
    m.rightans[index] = 3;
    chooseAnswer(m, right ? 3 : 1);
    m.elapsed = elapsed;
    // A first press that does not arm returns NeedChoice, so a caller comparing with Confirmed
    // fails at once.
    if (pressNext(m) != NextOutcome::Armed)
        return NextOutcome::NeedChoice;
    return pressNext(m);
}

}  // namespace

class TestAnswering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void abilityPaths_data()
    {
        QTest::addColumn<QString>("answers");  // R right, W wrong
        QTest::addColumn<QList<double>>("abilities");
        QTest::addColumn<QList<int>>("offsets");
        // 34.8 reaches the 34.2 bound, so after the third answer the offset is 60.
        QTest::newRow("right x3") << "RRR" << QList<double>{31.8, 33.3, 34.8} << QList<int>{30, 30, 60};
        // The fourth wrong answer leaves 23.9, below 25, so the offset drops to 0.
        QTest::newRow("wrong x4") << "WWWW" << QList<double>{28.2, 26.7, 25.2, 23.9} << QList<int>{30, 30, 30, 0};
        QTest::newRow("mixed") << "RWR" << QList<double>{31.8, 30.3, 31.8} << QList<int>{30, 30, 30};
        // Sums of doubles would end on 34.199999999999996 and 24.999999999999996 here, one step short
        // of the tier each bound opens.
        QTest::newRow("exactly 34.2 after drifting steps")
            << "RWWRRRRRW" << QList<double>{31.8, 30.3, 28.8, 30.1, 31.4, 32.7, 34.0, 35.3, 34.2}
            << QList<int>{30, 30, 30, 30, 30, 30, 30, 60, 60};
        // The ability lands on exactly 25.0 here, which opens the middle tier at offset 30.
        QTest::newRow("exactly 25 after drifting steps")
            << "RRRWWWWWWWW" << QList<double>{31.8, 33.3, 34.8, 33.5, 32.2, 30.9, 29.6, 28.3, 27.2, 26.1, 25.0}
            << QList<int>{30, 30, 60, 30, 30, 30, 30, 30, 30, 30, 30};
    }
    void abilityPaths()
    {
        QFETCH(QString, answers);
        QFETCH(QList<double>, abilities);
        QFETCH(QList<int>, offsets);
        SharedRecord m = section();
        for (int k = 0; k < answers.size(); ++k) {
            QCOMPARE(answer(m, answers[k] == QLatin1Char('R'), 10.0 * (k + 1)), NextOutcome::Confirmed);
            QCOMPARE(m.qnum, k + 2);
            QCOMPARE(m.ability, abilities[k]);
            QCOMPARE(m.bankoffset, offsets[k]);
        }
    }

    void tiers_data()
    {
        QTest::addColumn<double>("ability");
        QTest::addColumn<int>("showbuy");
        QTest::addColumn<int>("offset");
        // With showbuy 0 there are three tiers, with inclusive bounds at 25 and 34.2 and offsets
        // 0, 30 and 60.
        QTest::newRow("below 25") << 24.999 << 0 << 0;
        QTest::newRow("exactly 25") << 25.0 << 0 << 30;
        QTest::newRow("below 34.2") << 34.19 << 0 << 30;
        QTest::newRow("exactly 34.2") << 34.2 << 0 << 60;
        // With showbuy 1 there are four tiers, opening at 24, 31 and 40, up to offset 90.
        QTest::newRow("four tiers: below 24") << 23.9 << 1 << 0;
        QTest::newRow("four tiers: 24") << 24.0 << 1 << 30;
        QTest::newRow("four tiers: 31") << 31.0 << 1 << 60;
        QTest::newRow("four tiers: 40") << 40.0 << 1 << 90;
    }
    void tiers()
    {
        QFETCH(double, ability);
        QFETCH(int, showbuy);
        QTEST(tierOffset(ability, 30, showbuy), "offset");
    }

    void timeAndRatio_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("rest");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("timepercent");
        // Seconds are the floored clock, split into minutes and the rest. The ratio is seconds
        // over question 1's 50 s allotment in tenths: 37 / 50 gives 0.7 and 70 / 50 gives 1.4.
        QTest::newRow("37 s") << 37.9 << 37 << 0 << 37 << 0.7 << 100;
        QTest::newRow("50 s") << 50.0 << 50 << 0 << 50 << 1.0 << 100;
        QTest::newRow("70 s") << 70.2 << 70 << 1 << 10 << 1.4 << 100;
        QTest::newRow("100 s") << 100.0 << 100 << 1 << 40 << 2.0 << 100;
        // Extended time stretches the allotment: 75 s for question 1 at time and a half, 100 s at double.
        QTest::newRow("75 s, time and a half") << 75.0 << 75 << 1 << 15 << 1.0 << 150;
        // At time and a half the allotment is 75 s, so 158 / 75 = 2.106 is recorded as 2.1.
        QTest::newRow("158 s, time and a half") << 158.0 << 158 << 2 << 38 << 2.1 << 150;
        QTest::newRow("100 s, double time") << 100.0 << 100 << 1 << 40 << 1.0 << 200;
        QTest::newRow("125 s") << 125.5 << 125 << 2 << 5 << 2.5 << 100;
    }
    void timeAndRatio()
    {
        QFETCH(double, elapsed);
        QFETCH(double, ratio);
        QFETCH(int, timepercent);
        SharedRecord m = section(timepercent);
        answer(m, true, elapsed);
        QTEST(*m.qseconds[1], "seconds");
        QTEST(*m.tminutes[1], "minutes");
        QTEST(*m.tseconds[1], "rest");
        QVERIFY(*m.tpratio[1] == ratio);  // exact: tenths / 10 is the double nearest the decimal
    }

    void twoConfirmationsInOneSecond()
    {
        SharedRecord m = section();
        answer(m, true, 60.2);
        // Question 2 is confirmed within the same whole second as question 1, so its time and
        // ratio are 0.
        answer(m, true, 60.9);
        QCOMPARE(*m.qseconds[2], 0);
        QCOMPARE(*m.tpratio[2], 0.0);
    }

    void nothingIsRecordedWithoutAChoiceOrWhileStopped()
    {
        SharedRecord m = section();
        m.elapsed = 30;
        QCOMPARE(pressNext(m), NextOutcome::NeedChoice);
        chooseAnswer(m, 2);
        m.running = 0;  // paused, or the help is open
        QCOMPARE(pressNext(m), NextOutcome::NeedChoice);
        QCOMPARE(pressNext(m), NextOutcome::NeedChoice);
        QCOMPARE(m.qnum, 1);
        // Presses while stopped count for nothing: no press count, stamp or ratio is recorded.
        QCOMPARE(m.nextpresses, 0);
        QVERIFY(!m.answerstamp[1] && !m.tpratio[1]);
        QCOMPARE(*m.yourans[1], 2);  // the choice itself is kept
    }

    void changingTheAnswerDisarms()
    {
        SharedRecord m = section();
        chooseAnswer(m, 1);
        QCOMPARE(pressNext(m), NextOutcome::Armed);
        // A new choice after arming undoes the arming, so the next press arms again and only the
        // third confirms, with answer 4.
        chooseAnswer(m, 4);
        QCOMPARE(pressNext(m), NextOutcome::Armed);
        QCOMPARE(pressNext(m), NextOutcome::Confirmed);
        QCOMPARE(*m.yourans[1], 4);
    }

    void lastAnswerEndsTheSection()
    {
        SharedRecord m = section();
        // 29 confirmations, alternating wrong and right, leave position 30 on screen.
        for (int k = 1; k < 30; ++k)
            QCOMPARE(answer(m, k % 2 == 0, 50.0 * k), NextOutcome::Confirmed);
        // The 30th confirmation returns Finished, moves qnum to 31 and stops the section.
        QCOMPARE(answer(m, true, 1700), NextOutcome::Finished);
        QCOMPARE(m.qnum, 31);
        QCOMPARE(m.running, 0);
        QVERIFY(m.tminutes[30].has_value());
    }
};

QTEST_GUILESS_MAIN(TestAnswering)
#include "tst_answering.moc"
