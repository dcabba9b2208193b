/*
 * Checks the question screen. loadTestScreen and displayQuestion fill a QuestionLayout from the
 * record, in twips, choosing places by test kind, screen width (below 12000 twips is narrow) and
 * position. The tests cover passage groups and headings, box and button places, fonts, the
 * caption, GRE math's second text and comparison columns, and the math figures. record gives each
 * kind a Medium record with passages at the group starts 2, 8, 12, 22 and 32.
 */
#include "runner/layout.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QTest>

namespace {

SharedRecord record(int kind, double screenTwips)
{
    SharedRecord m;
    m.testkind = kind;
    m.testnumber = 1;
    applySkillLevel(m, SkillLevel::Medium);
    m.screenwidth = screenTwips;
    // parabreak starts as two line breaks, and loading the test screen sets it to one.
    m.parabreak = crlf2;
    for (int p : {2, 8, 12, 22, 32})
        m.passage[p] = QStringLiteral("passage %1").arg(p);
    return m;
}

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void greVerbal_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("passageShown");
        QTest::addColumn<double>("questionLeft");
        QTest::addColumn<double>("questionTop");
        QTest::addColumn<double>("questionWidth");
        QTest::addColumn<double>("circleLeft");
        QTest::addColumn<double>("boxLeft");
        QTest::addColumn<double>("boxWidth");
        QTest::addColumn<double>("nextLeft");
        // 640 pixels at 15 twips a pixel is a narrow screen; exactly 12000 twips is wide.
        QTest::newRow("narrow, 8") << 9600.0 << 8 << true << 4450.0 << 450.0 << 4900.0 << 4450.0 << 4810.0 << 4500.0 << 1180.0;
        // Position 11 shows no passage, so the question takes the full width of 7485, starting at
        // 980.
        QTest::newRow("narrow, 11") << 9600.0 << 11 << false << 980.0 << 450.0 << 7485.0 << 980.0 << 1300.0 << 8000.0 << 1180.0;
        QTest::newRow("wide, 8") << 12000.0 << 8 << true << 4450.0 << 450.0 << 4900.0 << 4450.0 << 4810.0 << 4500.0 << 2380.0;
        // A wide screen moves the question and answers slightly right and down, and the Next
        // button to 2380.
        QTest::newRow("wide, 11") << 12000.0 << 11 << false << 1080.0 << 480.0 << 7485.0 << 1080.0 << 1400.0 << 8000.0 << 2380.0;
        // 11999 twips is still narrow.
        QTest::newRow("just narrow, 25") << 11999.0 << 25 << true << 4450.0 << 450.0 << 4900.0 << 4450.0 << 4810.0 << 4500.0 << 1180.0;
    }
    void greVerbal()
    {
        QFETCH(double, width);
        QFETCH(int, position);
        QFETCH(bool, passageShown);
        SharedRecord m = record(3, width);
        m.qnum = position;
        QuestionLayout s;
        loadTestScreen(m, s);
        displayQuestion(m, s);
        QCOMPARE(s.passageVisible, passageShown);
        // The passage shown is the one for the position's group: 8 to 11, 12 to 21, or 22 on.
        const int group = position >= 22 ? 22 : position >= 12 ? 12 : 8;
        // A hidden passage still holds group 2's text.
        QCOMPARE(s.passage, passageShown ? m.passage[group] : m.passage[2]);
        QTEST(s.question.left, "questionLeft");
        QTEST(s.question.top, "questionTop");
        QTEST(s.question.width, "questionWidth");
        for (int c = 0; c < 5; ++c) {
            QTEST(s.circles[c].left, "circleLeft");
            QTEST(s.answers[c].left, "boxLeft");
            QTEST(s.answers[c].width, "boxWidth");
        }
        QCOMPARE(s.circles[2].top, 4100.0);  // tops keep their design values
        QTEST(s.buttonLeft[0], "nextLeft");
        // Narrow screens get 6-point plain answers; wide ones keep bold at 8 points.
        QCOMPARE(s.answerPoints, width < 12000 ? 6.0 : 8.0);
        QCOMPARE(s.answersBold, width >= 12000);
        QCOMPARE(m.parabreak, crlf);
    }

    void questionNumber()
    {
        SharedRecord m = record(3, 19200);
        QuestionLayout s;
        // The caption has two blanks before the count.
        for (const auto& [position, caption] : {std::pair{1, "Question 1 of  30"}, std::pair{5, "Question 5 of  30"},
                                                std::pair{30, "Question 30 of  30"}}) {
            m.qnum = position;
            displayQuestion(m, s);
            QCOMPARE(s.questionNumber, QString::fromLatin1(caption));
        }
        // Position 5 reads bank entry 35, so the Medium record's bankoffset is 30 here.
        m.qtext[35] = QStringLiteral("stem");
        m.choicee[35] = QStringLiteral("last");
        m.qnum = 5;
        displayQuestion(m, s);
        QCOMPARE(s.questionText, QStringLiteral("stem"));
        QCOMPARE(s.answerTexts[4], QStringLiteral("last"));
        QCOMPARE(s.sectionName, QStringLiteral("GRE-Verbal"));
    }

    void passageHeadings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("questionWidth");
        const QString p1 = crlf, p2 = crlf + crlf;  // the parabreak after the test screen loads
        // Analytical headings put two line breaks between heading and passage, GMAT verbal ones
        // put one. At position 33 the heading names group 32.
        QTest::newRow("analytical, narrow, 32") << 4 << 9600.0 << 33 << "Questions 32 - 34" + p2 + "passage 32" << 4900.0;
        QTest::newRow("analytical, wide, 12") << 4 << 19200.0 << 13 << "Questions 12 - 15" + p2 + "passage 12" << 4900.0;
        QTest::newRow("GMAT verbal, narrow, 2") << 1 << 9600.0 << 3 << "Questions 2 - 4" + p1 + "passage 2" << 4900.0;
        // In these rows, GMAT verbal shows a heading only on a narrow screen for group 2;
        // otherwise the passage stands alone.
        QTest::newRow("GMAT verbal, narrow, 12") << 1 << 9600.0 << 12 << "passage 12" << 4900.0;
        // A wide GMAT verbal screen gives the question 5000 twips instead of 4900.
        QTest::newRow("GMAT verbal, wide, 2") << 1 << 19200.0 << 2 << "passage 2" << 5000.0;
    }
    void passageHeadings()
    {
        QFETCH(int, kind);
        QFETCH(double, width);
        QFETCH(int, position);
        SharedRecord m = record(kind, width);
        QuestionLayout s;
        loadTestScreen(m, s);
        m.qnum = position;
        displayQuestion(m, s);
        QVERIFY(s.passageVisible);
        QTEST(s.passage, "text");
        QTEST(s.question.width, "questionWidth");
    }

    // Without loadTestScreen, a wide analytical screen still gets the narrow question place but
    // the wide Next button.
    void analyticalWideUsesTheNarrowPlaces()
    {
        SharedRecord m = record(4, 19200);
        QuestionLayout s;
        m.qnum = 6;
        displayQuestion(m, s);
        QCOMPARE(s.question, (TwipsRect{980, 450, 7485, 2235}));
        QCOMPARE(s.buttonLeft[0], 2380.0);
    }

    void greMathSecondText()
    {
        SharedRecord m = record(2, 19200);
        QuestionLayout s;
        for (int position = 1; position <= 28; ++position) {
            m.qnum = position;
            m.qtext[m.bankoffset + position] = QStringLiteral("stem %1").arg(position);
            displayQuestion(m, s);
            // Every eighth position shows the second question text and hides answer circle E.
            const bool second = position % 8 == 0;
            QCOMPARE(s.secondQuestionVisible, second);
            QCOMPARE(s.circleEVisible, !second);
            if (second)
                QCOMPARE(s.secondQuestionText, QStringLiteral("stem %1").arg(position));
        }
    }

    // At a comparison the second box carries the two columns and the question box beneath it is
    // hidden; the next question shows it again. Other kinds never hide it.
    void greMathComparisonColumns()
    {
        SharedRecord m = record(2, 9600);
        QuestionLayout s;
        // At position 16 the second text holds the two columns. Position 17 has none, so the
        // question box returns and the second box is hidden.
        m.qtext2[m.bankoffset + 16] = QStringLiteral("Column A: 3/4\r\nColumn B: 0.75");
        m.qnum = 16;
        displayQuestion(m, s);
        QVERIFY(!s.questionVisible);
        QCOMPARE(s.columnA, QStringLiteral("3/4"));
        QCOMPARE(s.columnB, QStringLiteral("0.75"));
        m.qnum = 17;
        displayQuestion(m, s);
        QVERIFY(s.questionVisible && !s.secondQuestionVisible);
        // The same position in GRE verbal keeps its question box.
        SharedRecord verbal = record(3, 9600);
        verbal.qnum = 16;
        QuestionLayout v;
        displayQuestion(verbal, v);
        QVERIFY(v.questionVisible);
    }

    void comparisonOfColumns_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // Labels may come in either order and after blanks. The text after the label's colon is
        // trimmed, and any later colon stays in the value.
        QTest::newRow("CR LF") << "Column A: x²\r\nColumn B: 2x" << "x²" << "2x";
        QTest::newRow("LF, blanks around") << "  Column A:   n \nColumn B:n+1  " << "n" << "n+1";
        QTest::newRow("B first") << "Column B: 7\r\nColumn A: x + y" << "x + y" << "7";
        QTest::newRow("a colon inside") << "Column A: the ratio 3:4\nColumn B: 0.75" << "the ratio 3:4" << "0.75";
        // Empty text gives two empty columns.
        QTest::newRow("none") << "" << "" << "";
    }
    void comparisonOfColumns()
    {
        QFETCH(QString, columns);
        const Comparison c = comparisonOf(columns);
        QTEST(c.columnA, "a");
        QTEST(c.columnB, "b");
    }

    void mathFigures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("testnumber");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("bankoffset");
        QTest::addColumn<double>("questionTop");
        QTest::addColumn<bool>("shape1");
        QTest::addColumn<bool>("shape2");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("green1");
        QTest::addColumn<bool>("green2");
        // Which figures show depends on kind, test number, width, position and bankoffset. At each
        // figure position in these rows the question box sits at 1400, against 600 at an ordinary
        // position.
        QTest::newRow("GMAT 1 narrow, 2, easy") << 0 << 1 << 9600.0 << 2 << 0 << 1400.0 << true << true << false << true << false;
        QTest::newRow("GMAT 1 wide, 2, middle") << 0 << 1 << 19200.0 << 2 << 37 << 1400.0 << true << true << false << true << true;
        QTest::newRow("GRE math 1 wide, 2") << 2 << 1 << 19200.0 << 2 << 28 << 1400.0 << true << true << false << false << false;
        QTest::newRow("GRE math 1 narrow, 9") << 2 << 1 << 9600.0 << 9 << 28 << 1400.0 << true << true << true << false << false;
        // A wide GRE math screen at position 9 shows only the picture.
        QTest::newRow("GRE math 1 wide, 9") << 2 << 1 << 19200.0 << 9 << 28 << 1400.0 << false << false << true << false << false;
        // Below its rectangle, which the question box would otherwise hide.
        QTest::newRow("test 2, 9") << 0 << 2 << 19200.0 << 9 << 37 << 1400.0 << true << false << false << false << false;
        QTest::newRow("GRE math 2, 9") << 2 << 2 << 19200.0 << 9 << 28 << 1400.0 << true << false << false << false << false;
        QTest::newRow("ordinary position") << 0 << 1 << 19200.0 << 3 << 37 << 600.0 << false << false << false << false << false;
    }
    void mathFigures()
    {
        QFETCH(int, kind);
        QFETCH(int, testnumber);
        QFETCH(double, width);
        QFETCH(int, position);
        QFETCH(int, bankoffset);
        SharedRecord m = record(kind, width);
        m.testnumber = testnumber;
        QuestionLayout s;
        loadTestScreen(m, s);
        m.qnum = 1;
        // Position 1 is shown first to set the ordinary layout, so each row checks the changes
        // from it.
        displayQuestion(m, s);  // the position before sets the ordinary layout
        m.qnum = position;
        m.bankoffset = bankoffset;
        displayQuestion(m, s);
        QTEST(s.question.top, "questionTop");
        QTEST(s.rectangleFigureVisible, "shape1");
        QTEST(s.circleFigureVisible, "shape2");
        QTEST(s.pictureVisible, "picture");
        QFETCH(bool, green1);
        QFETCH(bool, green2);
        // The green figures are those whose fill equals the colour value 0x00C0FFC0.
        QCOMPARE(s.rectangleFigureFill == 0x00C0FFC0, green1);
        QCOMPARE(s.circleFigureFill == 0x00C0FFC0, green2);
        QVERIFY(!s.passageVisible);
    }
};

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
