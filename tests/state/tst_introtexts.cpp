/*
 * Checks the texts shown before and during a section: titles, the short GRE text, the test
 * screen's help, the long load text, the instructions, the velomark text and the how-to-buy text.
 * Each function is given a SharedRecord made by recordOf, so its output depends only on the test
 * kind, the paragraph separator and, for the help, the time percentage. Most cases are
 * data-driven: a _data slot lists rows, and the test slot fetches each row and searches for an
 * exact fragment. Because the comparisons are exact, spacing, quotes and the number of paragraph
 * breaks in the expected strings all matter.
 */
#include "state/introtexts.h"
#include "runner/testhelp.h"
#include "state/sharedrecord.h"

#include <QTest>

namespace {
// Builds a record with only the kind and separator set; every other field keeps the SharedRecord
// default.
SharedRecord recordOf(int kind)
{
    SharedRecord m;
    m.testkind = kind;
    // The texts join paragraphs with the record's parabreak, so setting crlf2 here is what lets
    // the P below match the separators in the output.
    m.parabreak = crlf2;
    return m;
}
const QString P = crlf2;  // the introduction's paragraph separator
}  // namespace

class TestIntroTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected titles keep their irregular spacing as they stand, such as two spaces before
    // the number or none before the colon; QTEST compares them character for character.
    void titles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("title");
        QTest::newRow("GMAT Quant") << 0 << 1 << "Math Section Test  1 : V. 8.0 10/01";
        QTest::newRow("GMAT Verbal") << 1 << 2 << "Verbal Section Test  2 : V. 8.0 10/01";
        QTest::newRow("GRE Math") << 2 << 1 << "GRE-Math Section Test 1 : V. 8.0 10/01";
        QTest::newRow("GRE Verbal") << 3 << 1 << "GRE-Verbal Section Test  1: V. 8.0 10/01";
        QTest::newRow("GRE Analytical") << 4 << 3 << "GRE-Analytical Section Test  3: V. 8.0 10/01";
    }
    void titles()
    {
        QFETCH(int, kind);
        QFETCH(int, number);
        // QTEST fetches the "title" column itself and compares it with the call's result.
        QTEST(introTitle(kind, number), "title");
    }

    void shortGreTextIsFiveParagraphsAndABreak()
    {
        // Kind 3 is the row named GRE Verbal in titles_data.
        const QString t = shortGreText(recordOf(3));
        QVERIFY(t.startsWith(QStringLiteral("GRE Instructions") + P + QStringLiteral("HOW TO ANSWER QUESTIONS") + P));
        QVERIFY(t.endsWith(P + QStringLiteral("TIMING") + P +
                           QStringLiteral("You have 45 minutes to complete the Quantitative (Math) Section, 30 minutes "
                                          "to complete the Verbal section, and 60 minutes to complete the Analytical.") +
                           P));
        // The required start holds two separators and the required end three, so a total of five
        // means no other paragraph break falls anywhere between them.
        QCOMPARE(t.count(P), 5);
    }

    // The test screen's help speaks of every section the GRE family carries, and of the time this
    // section runs when more was chosen.
    void testHelp_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("timepercent");
        QTest::addColumn<QString>("fragment");
        // When false, the row checks that the fragment does not appear.
        QTest::addColumn<bool>("present");
        QTest::newRow("reading") << 3 << 100 << "READING COMPREHENSION consists of a passage" << true;
        QTest::newRow("analytical heading") << 4 << 100 << P + "(GRE-Analytical) ANALYTICAL HELP" + P + "ANALYTICAL REASONING questions come in sets" << true;
        QTest::newRow("arguments") << 4 << 100 << "LOGICAL REASONING questions each give a short argument" << true;
        // At 100 % the help must not carry the note about a chosen time.
        QTest::newRow("standard time: no note") << 2 << 100 << "You chose" << false;
        // 150 % of 45 minutes is 67.5 minutes, written as 67 minutes 30 seconds. The fragment also
        // requires two separators after the note.
        QTest::newRow("GRE Math at 150 %") << 2 << 150
            << "until the final five minutes. You chose 150 % of the standard time: this section runs 67 minutes 30 seconds instead of 45 minutes." + P + P << true;
        // 200 % of 30 minutes gives a whole 60 minutes, so no seconds are written.
        QTest::newRow("GRE Verbal at 200 %") << 3 << 200 << "this section runs 60 minutes instead of 30 minutes." << true;
        QTest::newRow("GMAT at 150 %") << 1 << 150 << "the Verbal section. You chose 150 % of the standard time" << true;
    }
    void testHelp()
    {
        QFETCH(int, kind);
        QFETCH(int, timepercent);
        QFETCH(QString, fragment);
        SharedRecord m = recordOf(kind);
        // Set after recordOf because that helper leaves timepercent at its default.
        m.timepercent = timepercent;
        const QString text = testHelpText(m);
        QFETCH(bool, present);
        // Passes when presence matches the expected flag, so one slot covers both required and
        // forbidden fragments; on failure the fragment is printed.
        QVERIFY2(text.contains(fragment) == present, qPrintable(fragment));
    }

    // Fragments that tell the texts of each family and variant apart.
    void fragments_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("fragment");
        const QString verbalHelp = QStringLiteral("(GRE-Verbal) VERBAL HELP");
        // The load and instructions rows for "HOT" differ only in their quotes and in five against
        // 5, so each row matches just one of the two variants.
        QTest::newRow("GRE load: quoted HOT") << 3 << "load" << "For example, \"HOT:\" would be followed by five answer choices.";
        QTest::newRow("GRE load: bracketed") << 3 << "load"
            << P + "SENTENCE COMPLETION consists of a sentence with underlined or bracketed spaces. You must pick the "
                   "most appropriate word (or words) to fit into the sentence. ";
        // The doubled separator requires an empty paragraph before TIMING.
        QTest::newRow("GRE load: empty paragraph") << 3 << "load" << P + P + "TIMING" + P;
        QTest::newRow("GRE instructions: HOT") << 3 << "instructions" << "For example, 'HOT:' would be followed by 5 answer choices.";
        QTest::newRow("GRE instructions: circles") << 2 << "instructions" << "HOW TO ANSWER QUESTIONS" + P + "Click to fill in circles.";
        QTest::newRow("GRE instructions: comparison") << 4 << "instructions"
            << "(Quantitative) MATH HELP" + P + "Quantitative Comparison questions consist of a question and two answers in two columns: (A) and (B). Choose";
        QTest::newRow("GRE instructions: verbal help") << 3 << "instructions" << P + P + verbalHelp + P + "ANTONYMS";
        QTest::newRow("GRE instructions: last") << 3 << "instructions"
            << P + "SENTENCE COMPLETION consists of a sentence with underlined spaces. You must pick the most "
                   "appropriate word (or words) to fit into the sentence. ";
        QTest::newRow("GRE load: the GRE's own") << 2 << "load" << "without answering it; that is how the GRE CAT works.";
        QTest::newRow("GMAT load: the GMAT's own") << 0 << "load" << "without answering it; that is how the GMAT works.";
        // The load text puts three separators before the grammar heading, while the instructions
        // row below expects one and a differently worded heading.
        QTest::newRow("GMAT load: three breaks") << 0 << "load"
            << "needed to answer the question." + P + P + P + "GRAMMAR QUESTIONS: (on the verbal section)" + P + "Correct";
        QTest::newRow("GMAT load: timing") << 1 << "load" << "Note: the clock on test day will not show seconds until the final five minutes.";
        QTest::newRow("GMAT instructions: one break") << 0 << "instructions"
            << "needed to answer the question." + P + "GRAMMAR QUESTIONS (Verbal section):" + P + "Correct";
        QTest::newRow("GMAT instructions: timing") << 1 << "instructions"
            << "75 minutes to complete the Verbal section. The clock on test day will not show seconds until the last five minutes.";
        QTest::newRow("GMAT instructions: C)") << 1 << "instructions"
            << "C) Statements (1) and (2) TAKEN TOGETHER are sufficient to answer the question, even though NEITHER statement BY ITSELF is sufficient.";
        QTest::newRow("GRE velomark: head") << 3 << "velomark" << "HOW THE TEST VELOMARK WORKS" + P;
        QTest::newRow("GRE velomark: thirds") << 3 << "velomark" << P + "Questions 19 through 28 on the GRE Math: (third 1/3 of questions)" + P;
        QTest::newRow("GRE velomark: hint 1") << 3 << "velomark"
            << "HINTS FOR USE:" + P + "1. The Test Velomark is a training wheel; with practice, you should only need to refer to the watch about once every 10 minutes or else during a question that you are bogged down on." + P;
        QTest::newRow("GRE velomark: hints 2 and 3") << 4 << "velomark"
            << "brute time investment and others do not." + P + "3. Try to stay within 1-3 questions of the Velomark.";
        QTest::newRow("GMAT velomark: head") << 0 << "velomark" << "HOW THE GMAT VELOMARK WORKS" + P;
        QTest::newRow("GMAT velomark: ranges") << 1 << "velomark" << P + "Question #12-24" + P;
        QTest::newRow("GMAT velomark: hint 1") << 0 << "velomark"
            << "1. The Test Velomark is a training wheel; with practice, you should only need to refer to the velomark about once every 10 minutes or during a question that you are bogged down on.";
        QTest::newRow("GMAT velomark: using") << 0 << "velomark" << P + P + "USING THE GMAT VELOMARK" + P;
        QTest::newRow("how to buy") << 0 << "buy"
            << "There are two options:" + P + "Option #1: you may purchase the 5 tests alone for $19" + P +
                   "Option #2: Complete Prep Package $29 includes 5 tests, online prep guide and online guide to the essay section." + P + "To purchase go to ";
    }
    void fragments()
    {
        QFETCH(int, kind);
        QFETCH(QString, which);
        QFETCH(QString, fragment);
        const SharedRecord m = recordOf(kind);
        // Any value of which other than load, instructions or velomark falls through to
        // howToBuyText, so the "buy" rows reach it.
        const QString text = which == QLatin1String("load")           ? longLoadText(m)
                             : which == QLatin1String("instructions") ? instructionsText(m)
                             : which == QLatin1String("velomark")     ? velomarkText(m)
                                                                      : howToBuyText(m);
        QVERIFY2(text.contains(fragment), qPrintable(fragment));
    }

    void velomarkParagraphs()
    {
        // 22 items in the GRE family, 23 in the GMAT one (its last sentence on difficult questions
        // stands alone), and five empty paragraphs between the sections.
        QCOMPARE(velomarkText(recordOf(3)).split(P).size(), 22 + 5);
        QCOMPARE(velomarkText(recordOf(0)).split(P).size(), 23 + 5);
    }
};

// These texts need no widgets, so the test runs under a QCoreApplication only.
QTEST_GUILESS_MAIN(TestIntroTexts)
#include "tst_introtexts.moc"
