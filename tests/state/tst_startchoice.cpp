/*
 * Checks chooseStart, which turns a run's arguments, the kept value of the last chosen test and a
 * carried list into a StartChoice holding a config and a refusal text. Each row prepends a program
 * name to its options and runs them against a fixed carried list. Accepted rows compare the chosen
 * kind and test number, while refused rows only look for a fragment of the refusal. The full-test
 * rows also check the fulltest field. The last test checks that keptTestValue output reads back
 * through chooseStart for every test carriedTests returns.
 */
#include "bank/bank.h"
#include "state/startup.h"

#include <QTest>

// What a run starts on, from its command line and the test chosen last, against what the program
// carries.
class TestStartChoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chooses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("testkind");
        QTest::addColumn<int>("testnumber");
        QTest::addColumn<QString>("refusal");  // a part of it; empty when the run starts
        const QString none;
        const QStringList bare;
        // Nothing given and nothing chosen before: the build's test, as always.
        QTest::newRow("nothing") << bare << none << 3 << 1 << none;
        // A carried kept value, here gre-math test 1 (kind 2), replaces the build's test when no
        // option is given.
        QTest::newRow("kept") << bare << QStringLiteral("gre-math/1") << 2 << 1 << none;
        // A kept choice that is no longer carried, or not understood, is passed over.
        QTest::newRow("kept, not carried") << bare << QStringLiteral("gre-math/3") << 3 << 1 << none;
        // A kept text without its slash and number falls back to the build's test.
        QTest::newRow("kept, nonsense") << bare << QStringLiteral("gre-math") << 3 << 1 << none;
        QTest::newRow("section") << QStringList{QStringLiteral("--section"), QStringLiteral("gre-analytical")} << none
                                 << 4 << 1 << none;
        // A section given on the command line wins over the kept choice, so gre-math/1 is ignored
        // and gre-verbal test 3 is used.
        QTest::newRow("section and test") << QStringList{QStringLiteral("--section"), QStringLiteral("gre-verbal"),
                                                         QStringLiteral("--test"), QStringLiteral("3")}
                                          << QStringLiteral("gre-math/1") << 3 << 3 << none;
        QTest::newRow("section=value") << QStringList{QStringLiteral("--section=gre-math")} << none << 2 << 1 << none;
        // A test alone is of the section the run would start on.
        QTest::newRow("test alone") << QStringList{QStringLiteral("--test"), QStringLiteral("2")} << none << 3 << 2
                                    << none;
        // The kept section gre-math decides the section for a bare --test, and only its test 1 is
        // carried, so test 2 is refused; the refusal lists each carried section with its tests.
        QTest::newRow("test alone, kept section")
            << QStringList{QStringLiteral("--test"), QStringLiteral("2")} << QStringLiteral("gre-math/1") << 2 << 2
            << QStringLiteral(
                   "there is no test \"2\" of gre-math here; the tests are gre-math (test 1), "
                   "gre-verbal (tests 1, 2, 3), gre-analytical (test 1)");
        // An unknown section name is answered with the carried sections, in the same form as
        // above.
        QTest::newRow("unknown section")
            << QStringList{QStringLiteral("--section"), QStringLiteral("gre-physics")} << none << 3 << 1
            << QStringLiteral(
                   "there is no section \"gre-physics\"; the sections here are gre-math (test 1), "
                   "gre-verbal (tests 1, 2, 3), gre-analytical (test 1)");
        // gmat-verbal is a known name that the carried list lacks, so it gets a shorter refusal
        // than an unknown name.
        QTest::newRow("section not carried")
            << QStringList{QStringLiteral("--section"), QStringLiteral("gmat-verbal")} << none << 3 << 1
            << QStringLiteral("the section gmat-verbal is not included here");
        QTest::newRow("test not carried")
            << QStringList{QStringLiteral("--section"), QStringLiteral("gre-verbal"), QStringLiteral("--test"),
                           QStringLiteral("4")}
            << none << 3 << 1 << QStringLiteral("there is no test \"4\" of gre-verbal here");
        // Zero and text that is not a number are refused with the same message form, matched here
        // only by its start.
        QTest::newRow("test zero") << QStringList{QStringLiteral("--test"), QStringLiteral("0")} << none << 3 << 1
                                   << QStringLiteral("there is no test \"0\"");
        QTest::newRow("test not a number") << QStringList{QStringLiteral("--test"), QStringLiteral("two")} << none << 3
                                           << 1 << QStringLiteral("there is no test \"two\"");
        // An option given last with no value is refused, as is an option that is not known.
        QTest::newRow("section without value") << QStringList{QStringLiteral("--section")} << none << 3 << 1
                                               << QStringLiteral("Missing value after '--section'");
        QTest::newRow("test without value")
            << QStringList{QStringLiteral("--section"), QStringLiteral("gre-math"), QStringLiteral("--test")} << none
            << 3 << 1 << QStringLiteral("Missing value after '--test'");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--kind=2")} << none << 3 << 1
                                        << QStringLiteral("Unknown option 'kind'");
        // The zoom is read with them.
        QTest::newRow("zoom and section") << QStringList{QStringLiteral("--zoom"), QStringLiteral("150"),
                                                         QStringLiteral("--section"), QStringLiteral("gre-math")}
                                          << none << 2 << 1 << none;
        // A zoom outside 50 to 400 percent refuses the whole start, not just the zoom.
        QTest::newRow("bad zoom") << QStringList{QStringLiteral("--zoom"), QStringLiteral("20")} << none << 3 << 1
                                  << QStringLiteral("--zoom takes a percentage from 50 to 400");
    }
    void chooses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, kept);
        QFETCH(int, testkind);
        QFETCH(int, testnumber);
        QFETCH(QString, refusal);
        // The first entry is taken as the program name, so the rows list options only.
        arguments.prepend(QStringLiteral("catpractice"));
        // Pairs are kind and test number: gre-math 1, gre-verbal 1 to 3, gre-analytical 1, with no
        // GMAT kind.
        const std::vector<CarriedTest> carried{{2, 1}, {3, 1}, {3, 2}, {3, 3}, {4, 1}};
        // The build starts on kind 3, test 1, which is what every row without an accepted choice
        // expects.
        const StartChoice choice = chooseStart(arguments, BuildConfig{3, 1, 0, 1}, kept, carried);
        if (refusal.isEmpty()) {
            QVERIFY2(choice.refusal.isEmpty(), qPrintable(choice.refusal));
            QCOMPARE(choice.config.testkind, testkind);
            QCOMPARE(choice.config.testnumber, testnumber);
        } else {
            // Refused rows compare only a fragment, not the config, but still reach the checks
            // below.
            QVERIFY2(choice.refusal.contains(refusal), qPrintable(choice.refusal));
        }
        // The build's other settings pass through untouched.
        QCOMPARE(choice.config.allowprint, 1);
        QCOMPARE(choice.config.offermore, 0);
    }

    // --full-test takes GRE Verbal of its test as the test in use, and is refused, as a test not
    // carried is, when any of the three GRE sections of that test is not carried.
    void fullTestChoice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("fulltest");
        QTest::addColumn<QString>("refusal");
        const QString none;
        QTest::newRow("test 1 alone") << QStringList{QStringLiteral("--full-test")} << 1 << none;
        QTest::newRow("test 1 named") << QStringList{QStringLiteral("--full-test"), QStringLiteral("--test"),
                                                     QStringLiteral("1")}
                                      << 1 << none;
        // In this carried list test 2 lacks gre-math (kind 2), so the full test is refused and
        // fulltest stays 0.
        QTest::newRow("test 2: GRE Math 2 missing")
            << QStringList{QStringLiteral("--full-test"), QStringLiteral("--test=2")} << 0
            << QStringLiteral("there is no full GRE test \"2\" here: its three GRE sections are not all included; "
                              "the tests are ");
        // A section cannot be named with --full-test; fulltest stays 0.
        QTest::newRow("with a section") << QStringList{QStringLiteral("--full-test"), QStringLiteral("--section"),
                                                       QStringLiteral("gre-math")}
                                        << 0 << QStringLiteral("--full-test gives the three GRE sections");
    }
    void fullTestChoice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, fulltest);
        QFETCH(QString, refusal);
        arguments.prepend(QStringLiteral("catpractice"));
        // Adds gre-analytical test 2 so that GRE Math is the only section missing for test 2.
        const std::vector<CarriedTest> carried{{2, 1}, {3, 1}, {3, 2}, {3, 3}, {4, 1}, {4, 2}};
        // The build starts on kind 2 here, so an accepted row's kind 3 shows that the full test
        // switched to GRE Verbal.
        const StartChoice choice = chooseStart(arguments, BuildConfig{2, 1, 0, 1}, QString(), carried);
        if (refusal.isEmpty()) {
            QVERIFY2(choice.refusal.isEmpty(), qPrintable(choice.refusal));
            QCOMPARE(choice.config.testkind, 3);
            QCOMPARE(choice.config.testnumber, fulltest);
        } else {
            QVERIFY2(choice.refusal.contains(refusal), qPrintable(choice.refusal));
        }
        // Checked on every row: the chosen test number on success, 0 on refusal.
        QCOMPARE(choice.config.fulltest, fulltest);
    }

    // The kept value is what the program writes when a test is chosen, and reads back as that test.
    void keptValueReadsBack()
    {
        const std::vector<CarriedTest> carried = carriedTests();
        QVERIFY(!carried.empty());
        for (const CarriedTest& t : carried) {
            // The build's own test is kind 3, test 1, so for any other test only a correct
            // read-back makes the comparison pass.
            const StartChoice choice = chooseStart({QStringLiteral("catpractice")}, BuildConfig{3, 1, 0, 1},
                                                   keptTestValue(t.testkind, t.testnumber), carried);
            QCOMPARE(choice.config.testkind, t.testkind);
            QCOMPARE(choice.config.testnumber, t.testnumber);
        }
        // Pins the written form for one test: the section's option name, a slash and the test
        // number.
        QCOMPARE(keptTestValue(2, 1), QStringLiteral("gre-math/1"));
    }
};

QTEST_GUILESS_MAIN(TestStartChoice)
#include "tst_startchoice.moc"
