#include "history/journal.h"
#include "runner/answering.h"
#include "runner/sectionclock.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"

#include <QTest>

#include <functional>

namespace {

SharedRecord prepared(int timepercent = 100, SkillLevel level = SkillLevel::Medium)
{
    SharedRecord m;
    startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
    m.timepercent = timepercent;
    applySkillLevel(m, level);
    for (int i = 1; i <= 90; ++i)
        m.rightans[i] = 1 + i % 5;
    return m;
}

// A section run on its own clock: `answers` confirmed, 37 s each, then 12 s on the next question
// with answer C chosen.
SharedRecord running(int answers, int timepercent = 150)
{
    SharedRecord m = prepared(timepercent, SkillLevel::High);
    m.running = 1;
    double now = 100;
    runningTick(m, now);
    for (int q = 1; q <= answers; ++q) {
        now += 37;
        runningTick(m, now);
        chooseAnswer(m, 1 + q % 4);
        pressNext(m);
        pressNext(m);
    }
    now += 12;
    runningTick(m, now);
    chooseAnswer(m, 3);
    return m;
}

}  // namespace

class TestJournal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A section journalled and taken up again is the same section: answers, times, ability, tier,
    // pace, the answer on screen, and the clock where it stood.
    void resumedAsItWas()
    {
        const SharedRecord before = running(11);
        const QDateTime at(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
        const SectionJournal j = journalOf(before, 100 + 11 * 37 + 12, at);
        QCOMPARE(j.qnum, 12);
        QCOMPARE(int(j.answers.size()), 11);
        QCOMPARE(j.elapsed, 11 * 37.0 + 12);
        QCOMPARE(j.written, at);
        QCOMPARE(secondsLeft(j), 2700 - 1 - (11 * 37 + 12));

        SharedRecord after = prepared();
        QString error;
        QVERIFY2(resumeSection(after, j, 5000, &error), qPrintable(error));
        QCOMPARE(after.timepercent, 150);
        QCOMPARE(after.skilllevel, 2);
        QCOMPARE(after.paceschedule, before.paceschedule);
        QCOMPARE(after.qnum, before.qnum);
        QCOMPARE(after.ability, before.ability);
        QCOMPARE(after.bankoffset, before.bankoffset);
        QCOMPARE(after.pacenum, before.pacenum);
        for (int i = 1; i <= 12; ++i) {
            QCOMPARE(after.askedindex[i], before.askedindex[i]);
            QCOMPARE(after.yourans[i], before.yourans[i]);
            QCOMPARE(after.answerstamp[i], before.answerstamp[i]);
            QCOMPARE(after.tminutes[i], before.tminutes[i]);
            QCOMPARE(after.tseconds[i], before.tseconds[i]);
            QCOMPARE(after.tpratio[i], before.tpratio[i]);
        }
        QVERIFY(!after.tminutes[12]);
        // The clock goes on from 11 x 37 + 12 s: a tick 8 s later reads 8 s more.
        runningTick(after, 5008);
        QCOMPARE(after.elapsed, 11 * 37.0 + 12 + 8);
        QCOMPARE(after.running, 1);

        // Held by Pause or Help, the clock stands at the hold.
        SharedRecord held = running(3);
        holdClock(held, ClockHold::Help, 100 + 3 * 37 + 12);
        QCOMPARE(journalOf(held, 9999, at).elapsed, 3 * 37.0 + 12);
    }

    // A monotonic clock starts near 0 in every run, and a resumed section's start lies before
    // it: a section survives any number of interruptions, each taken up at the question it
    // reached with the time it had left.
    void survivesRepeatedInterruptions()
    {
        const QDateTime at(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
        SharedRecord m = prepared();
        m.running = 1;
        double now = 0;  // the program has just started
        runningTick(m, now);
        // Confirms `count` answers, 37 s each, and leaves `rest` seconds on the next question.
        const auto answer = [&](SharedRecord& r, int count, double rest) {
            for (int q = 0; q < count; ++q) {
                now += 37;
                runningTick(r, now);
                chooseAnswer(r, 2);
                pressNext(r);
                pressNext(r);
            }
            now += rest;
            runningTick(r, now);
        };
        answer(m, 5, 12);
        double elapsed = 5 * 37 + 12;
        QCOMPARE(m.elapsed, elapsed);
        SectionJournal j = journalOf(m, now, at);
        QCOMPARE(j.elapsed, elapsed);
        for (int run = 0; run < 3; ++run) {
            SharedRecord again = prepared();
            QString error;
            now = 0.25 * run;  // a new process: its clock starts again near 0
            QVERIFY2(resumeSection(again, j, now, &error), qPrintable(error));
            QCOMPARE(again.qnum, 6 + 4 * run);
            answer(again, 4, 3);
            elapsed += 4 * 37 + 3;
            QCOMPARE(again.elapsed, elapsed);
            j = journalOf(again, now, at);
            QCOMPARE(j.elapsed, elapsed);
            QCOMPARE(int(j.answers.size()), 9 + 4 * run);
            QCOMPARE(secondsLeft(j), 1800 - 1 - int(elapsed));
        }
    }

    // Values no section produces are refused and change nothing.
    void unsoundJournals_data()
    {
        QTest::addColumn<std::function<void(SectionJournal&)>>("spoil");
        QTest::addColumn<QString>("part");
        using J = SectionJournal;
        QTest::newRow("another test") << std::function<void(J&)>([](J& j) { j.testnumber = 7; }) << "test";
        QTest::newRow("level 3") << std::function<void(J&)>([](J& j) { j.skilllevel = 3; }) << "skill level";
        QTest::newRow("time 120 %") << std::function<void(J&)>([](J& j) { j.timepercent = 120; }) << "time allowed";
        QTest::newRow("question 31") << std::function<void(J&)>([](J& j) { j.qnum = 31; }) << "question number";
        QTest::newRow("an answer missing") << std::function<void(J&)>([](J& j) { j.answers.pop_back(); })
                                           << "question number";
        QTest::newRow("ability off the tenths") << std::function<void(J&)>([](J& j) { j.ability = 31.25; })
                                                << "ability";
        QTest::newRow("tier 3") << std::function<void(J&)>([](J& j) { j.bankoffset = 90; }) << "tier";
        QTest::newRow("past the section's end") << std::function<void(J&)>([](J& j) { j.elapsed = 2700; }) << "time";
        QTest::newRow("negative time") << std::function<void(J&)>([](J& j) { j.elapsed = -1; }) << "time";
        QTest::newRow("bank index outside the test")
            << std::function<void(J&)>([](J& j) { j.answers[2].askedindex = 250; }) << "answer 3";
        QTest::newRow("index of another position")
            << std::function<void(J&)>([](J& j) { j.answers[2].askedindex = 35; }) << "answer 3";
        QTest::newRow("answer F") << std::function<void(J&)>([](J& j) { j.answers[0].yourans = 6; }) << "answer 1";
        QTest::newRow("time not its stamps'")
            << std::function<void(J&)>([](J& j) { j.answers[1].tminutes = 100000; }) << "answer 2";
        QTest::newRow("choice on screen 0") << std::function<void(J&)>([](J& j) { j.chosen = 0; })
                                            << "answer on screen";
    }
    void unsoundJournals()
    {
        QFETCH(std::function<void(SectionJournal&)>, spoil);
        QFETCH(QString, part);
        SectionJournal j = journalOf(running(4), 100 + 4 * 37 + 12, QDateTime::currentDateTimeUtc());
        SharedRecord check = prepared();
        QString error;
        QVERIFY2(resumeSection(check, j, 500, &error), qPrintable(error));
        spoil(j);
        SharedRecord m = prepared();
        const SharedRecord untouched = m;
        QVERIFY(!resumeSection(m, j, 500, &error));
        QCOMPARE(error, QStringLiteral("The interrupted section cannot be taken up again: its %1 is not one a section "
                                       "could have left.")
                            .arg(part));
        QCOMPARE(m.qnum, untouched.qnum);
        QCOMPARE(m.running, 0);
        QCOMPARE(m.yourans[1], untouched.yourans[1]);
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
