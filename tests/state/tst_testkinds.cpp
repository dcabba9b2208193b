/*
 * Checks the per-kind profiles and the setup that applySkillLevel and fillStepWeights write into a
 * SharedRecord. One test walks kindProfiles row by row for rules every kind must keep. The level
 * tests set testkind on a fresh record first, apply a level, then read the question count, section
 * length, name and pace schedule. extendedTime also sets timepercent before the level and then
 * passes the record to runningTick for the opening clock caption. stepWeights sets testkind and
 * showbuy and compares all 43 weights.
 */
#include "runner/sectionclock.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QTest>

#include <algorithm>

// Registers the enum so a QTest data column can hold it.
Q_DECLARE_METATYPE(SkillLevel)

class TestTestKinds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What every kind's row must satisfy, whatever its values: its groups, comparisons and
    // figures inside the section, its pace schedules one entry a question and ending at the
    // section's length, its percentiles rising over the 61 section scores, its names unique.
    void everyProfileIsSound_data()
    {
        QTest::addColumn<int>("kind");
        for (const KindProfile& p : kindProfiles())
            QTest::newRow(p.title) << p.testkind;
    }
    void everyProfileIsSound()
    {
        QFETCH(int, kind);
        const KindProfile& p = profileOf(kind);
        QCOMPARE(p.testkind, kind);
        const int q = p.params.qcount;
        // The count must fit the record's results and pace arrays, whose sizes come from bounds.
        QVERIFY(q > 0 && q <= bounds::results && q <= bounds::pace);
        int last = 0;
        for (const PassageGroup& g : p.readingGroups) {
            // Groups must ascend without overlap: each starts after the previous one's last
            // question and spans at least two questions.
            QVERIFY2(g.first > last && g.first < g.last && g.last <= q, qPrintable(QString::number(g.first)));
            QVERIFY(g.first <= bounds::passages);
            last = g.last;
        }
        QCOMPARE(p.readingKind(), !p.mathLayout);
        if (p.comparisonEvery > 0)
            QVERIFY(p.comparisonEvery <= q && p.mathLayout);
        QCOMPARE(p.figureStem != nullptr, p.mathLayout);  // the math kinds' pictures at position 9
        for (const ShapeFill& f : p.shapeFills)
            QVERIFY(f.tier >= 0 && f.tier < (p.firstTestIsFree ? 4 : 3));
        for (int level = 0; level < 3; ++level) {
            const std::span<const int> schedule = p.params.schedule[level];
            // One entry per question plus a leading 0, so a 30-question section has 31 entries.
            QCOMPARE(int(schedule.size()), q + 1);
            QCOMPARE(schedule.front(), 0);
            // The last entry is the section length plus one second, for example 1800 for GRE
            // Verbal's 1799.
            QCOMPARE(schedule.back(), p.params.sectionsecs + 1);
            QVERIFY(std::is_sorted(schedule.begin(), schedule.end()));
            QVERIFY(p.params.sectname[level] && *p.params.sectname[level]);
        }
        // Percentiles never fall, and the top one is at most 99.
        QVERIFY(p.percentiles && std::is_sorted(p.percentiles->begin(), p.percentiles->end()));
        QVERIFY(p.percentiles->back() <= 99);
        // The profile's option name must map back to this kind.
        QCOMPARE(kindOfSection(QLatin1String(p.option)), kind);
        for (const KindProfile& other : kindProfiles())
            if (other.testkind != kind)
                QVERIFY(qstrcmp(other.title, p.title) != 0 && qstrcmp(other.programTitle, p.programTitle) != 0);
    }

    void applyLevel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<SkillLevel>("level");
        QTest::addColumn<int>("qcount");
        QTest::addColumn<int>("sectionsecs");
        QTest::addColumn<QString>("sectname");
        QTest::addColumn<double>("entry1");
        QTest::addColumn<double>("entry12");

        // Kind 3 has 30 questions and 1799 seconds; Low differs from Medium early in the schedule
        // (45 at entry 1), while High differs later (660 at entry 12).
        QTest::newRow("GRE Verbal low") << 3 << SkillLevel::Low << 30 << 1799 << "GRE-Verbal" << 45.0 << 625.0;
        QTest::newRow("GRE Verbal medium") << 3 << SkillLevel::Medium << 30 << 1799 << "GRE-Verbal" << 50.0 << 625.0;
        QTest::newRow("GRE Verbal high") << 3 << SkillLevel::High << 30 << 1799 << "GRE-Verbal" << 50.0 << 660.0;
        QTest::newRow("GMAT Quant low") << 0 << SkillLevel::Low << 37 << 4499 << "Quantitative" << 155.0 << 1755.0;
        QTest::newRow("GMAT Quant high") << 0 << SkillLevel::High << 37 << 4499 << "Quantitative" << 155.0 << 1755.0;
        QTest::newRow("GMAT Verbal low") << 1 << SkillLevel::Low << 41 << 4499 << "Verbal" << 140.0 << 1590.0;
        QTest::newRow("GMAT Verbal medium") << 1 << SkillLevel::Medium << 41 << 4499 << "Verbal" << 140.0 << 1590.0;
        QTest::newRow("GMAT Verbal high") << 1 << SkillLevel::High << 41 << 4499 << "Verbal" << 135.0 << 1485.0;
        // GRE Math's medium level writes a different section name from its low and high levels.
        QTest::newRow("GRE Math low") << 2 << SkillLevel::Low << 28 << 2699 << "GRE-Quantitative" << 105.0 << 1245.0;
        QTest::newRow("GRE Math medium") << 2 << SkillLevel::Medium << 28 << 2699 << "GRE-Math" << 110.0 << 1285.0;
        QTest::newRow("GRE Math high") << 2 << SkillLevel::High << 28 << 2699 << "GRE-Quantitative" << 100.0 << 1230.0;
        QTest::newRow("GRE Analytical low") << 4 << SkillLevel::Low << 35 << 3599 << "GRE-Analytical" << 115.0 << 1340.0;
        QTest::newRow("GRE Analytical high") << 4 << SkillLevel::High << 35 << 3599 << "GRE-Analytical" << 100.0 << 1270.0;
    }
    void applyLevel()
    {
        QFETCH(int, kind);
        QFETCH(SkillLevel, level);
        SharedRecord m;
        m.testkind = kind;
        applySkillLevel(m, level);
        QTEST(m.qcount, "qcount");
        QTEST(m.sectionsecs, "sectionsecs");
        QTEST(m.sectname, "sectname");
        QTEST(m.paceschedule[1], "entry1");
        QTEST(m.paceschedule[12], "entry12");
        // After any level, bankoffset equals the question count, ability is 30 and both counters
        // start at 1.
        QCOMPARE(m.bankoffset, m.qcount);
        QCOMPARE(m.ability, 30.0);
        QCOMPARE(m.qnum, 1);
        QCOMPARE(m.pacenum, 1);
        // Every schedule starts at 0, rises strictly up to the question count and ends at the
        // section length, so the pace and the time ratio never divide by zero.
        QCOMPARE(m.paceschedule[0], 0.0);
        for (int k = 1; k <= m.qcount; ++k)
            QVERIFY2(m.paceschedule[k] > m.paceschedule[k - 1], qPrintable(QString::number(k)));
        // For example, 1800.0 for GRE Verbal's 1799 seconds.
        QCOMPARE(m.paceschedule[m.qcount], m.sectionsecs + 1.0);
    }

    // Extended time stretches the section and every pace step alike.
    void extendedTime_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("sectionsecs");
        QTest::addColumn<double>("entry1");
        QTest::addColumn<double>("entry12");
        QTest::addColumn<QString>("startCaption");
        QTest::newRow("standard") << 3 << 100 << 1799 << 50.0 << 625.0 << " 29: 00";
        // At 150 percent, 1799 becomes 1800 × 1.5 − 1 = 2699, entry 1 goes from 50 to 75, and
        // entry 12 goes from 625 to 937.5.
        QTest::newRow("time and a half") << 3 << 150 << 2699 << 75.0 << 937.5 << " 44: 00";
        QTest::newRow("double") << 3 << 200 << 3599 << 100.0 << 1250.0 << " 59: 00";
        // GRE Math's 45 minutes and GRE Analytical's 60, Medium's schedules.
        QTest::newRow("GRE Math, standard") << 2 << 100 << 2699 << 110.0 << 1285.0 << " 44: 00";
        QTest::newRow("GRE Math, time and a half") << 2 << 150 << 4049 << 165.0 << 1927.5 << " 67: 00";
        QTest::newRow("GRE Analytical, standard") << 4 << 100 << 3599 << 110.0 << 1305.0 << " 59: 00";
        // Doubling GRE Analytical gives 3600 × 2 − 1 = 7199, and entries 110 and 1305 become 220
        // and 2610.
        QTest::newRow("GRE Analytical, double") << 4 << 200 << 7199 << 220.0 << 2610.0 << " 119: 00";
    }
    void extendedTime()
    {
        QFETCH(int, kind);
        QFETCH(int, percent);
        SharedRecord m;
        m.testkind = kind;
        m.timepercent = percent;
        applySkillLevel(m, SkillLevel::Medium);
        QTEST(m.sectionsecs, "sectionsecs");
        QTEST(m.paceschedule[1], "entry1");
        QTEST(m.paceschedule[12], "entry12");
        QCOMPARE(m.paceschedule[m.qcount], m.sectionsecs + 1.0);
        // The record is marked running so that runningTick gives a caption for the stretched
        // length.
        m.running = 1;
        QTEST(runningTick(m, 1000).timeLeft, "startCaption");
    }

    void lastLevelAppliedWins()
    {
        SharedRecord viaHigh;
        viaHigh.testkind = 3;
        applySkillLevel(viaHigh, SkillLevel::High);
        // The second level must reset this, which shows that Low writes every field High wrote.
        viaHigh.ability = 12;  // a level overwrites everything it writes
        applySkillLevel(viaHigh, SkillLevel::Low);
        SharedRecord lowOnly;
        lowOnly.testkind = 3;
        applySkillLevel(lowOnly, SkillLevel::Low);
        QCOMPARE(viaHigh.paceschedule, lowOnly.paceschedule);
        QCOMPARE(viaHigh.sectname, lowOnly.sectname);
        QCOMPARE(viaHigh.ability, 30.0);
        // Entries above this kind's count keep the GMAT Quantitative defaults.
        const int tail[] = {3975, 4060, 4140, 4220, 4300, 4380, 4500};
        // GMAT Quantitative has 37 questions and 4499 seconds, so its last entry is 4500; GRE
        // Verbal's level stops at entry 30 and leaves these untouched.
        for (int k = 31; k <= 37; ++k)
            QCOMPARE(lowOnly.paceschedule[k], tail[k - 31]);
    }

    void greVerbalLevelsConverge()
    {
        SharedRecord low, medium, high;
        for (SharedRecord* m : {&low, &medium, &high})
            m->testkind = 3;
        applySkillLevel(low, SkillLevel::Low);
        applySkillLevel(medium, SkillLevel::Medium);
        applySkillLevel(high, SkillLevel::High);
        // Low differs from Medium up to entry 11 and matches it from entry 12 on; High matches
        // Medium only from entry 25 on.
        QVERIFY(low.paceschedule[11] != medium.paceschedule[11]);
        for (int k = 12; k <= 30; ++k)
            QCOMPARE(low.paceschedule[k], medium.paceschedule[k]);
        QVERIFY(medium.paceschedule[24] != high.paceschedule[24]);
        for (int k = 25; k <= 30; ++k)
            QCOMPARE(high.paceschedule[k], medium.paceschedule[k]);
    }

    void stepWeights_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("showbuy");
        QTest::addColumn<QList<double>>("weights");  // positions 0..42
        // Both GRE kinds share one table, with zero weight at positions 0 and 1 and from 37 on.
        const QList<double> gre = {0,   0,   1.8, 1.5, 1.5, 1.3, 1.3, 1.3, 1.3, 1.3, 1.1, 1.1, 1.1, 1.1, 1.1,
                                   1.1, 1,   1,   1.1, 1,   1,   1,   1,   0.9, 0.9, 0.6, 0.8, 0.8, 0.8, 0.7,
                                   0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0,   0,   0,   0,   0,   0};
        QList<double> gmat = {0, 3.1, 1.8, 1.8, 1.5, 1.3, 1.3, 1.0, 1.0, 1.0, 0.7, 0.7, 0.7, 0.7, 0.5,
                              0.7, 0.7, 0.7, 0.6, 0.6, 0.6};
        // 21 listed weights, padded with 0.5 to 39 entries, plus four 0.2 weights make 43.
        while (gmat.size() < 39)
            gmat << 0.5;
        gmat << 0.2 << 0.2 << 0.2 << 0.2;
        QList<double> free = gmat;
        // The free test (showbuy 1) differs from the GMAT table only in its first ten weights.
        const double freeHead[] = {0, 3.1, 3.1, 3.0, 1.0, 1.0, 1.0, 1.0, 0.8, 0.8};
        for (int p = 0; p < 10; ++p)
            free[p] = freeHead[p];
        QTest::newRow("GRE Verbal") << 3 << 0 << gre;
        QTest::newRow("GRE Math") << 2 << 0 << gre;
        QTest::newRow("GMAT Verbal") << 1 << 0 << gmat;
        QTest::newRow("GMAT Quant, later test") << 0 << 0 << gmat;
        QTest::newRow("GMAT Quant, free test") << 0 << 1 << free;
    }
    void stepWeights()
    {
        QFETCH(int, kind);
        QFETCH(int, showbuy);
        QFETCH(QList<double>, weights);
        // Guards the table itself before comparing.
        QCOMPARE(weights.size(), 43);
        SharedRecord m;
        m.testkind = kind;
        m.showbuy = showbuy;
        fillStepWeights(m);
        for (int p = 0; p <= 42; ++p)
            QVERIFY2(m.stepweight[p] == weights[p], qPrintable(QStringLiteral("position %1: %2 instead of %3")
                                                                    .arg(p)
                                                                    .arg(m.stepweight[p])
                                                                    .arg(weights[p])));
    }
};

QTEST_GUILESS_MAIN(TestTestKinds)
#include "tst_testkinds.moc"
