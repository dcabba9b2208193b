/*
 * Checks composeExplanation, which builds the text for one position from the bank entry it was
 * asked from. That text holds the stem, lettered choices and explanation, a header with the
 * recorded answer letter, and, for positions in a passage group, the passage. It also returns the
 * explanation box geometry and which figures to show, and clears the record's help flag.
 * reviewSheet and reviewSheetHtml walk every reached position the same way: the first makes a CRLF
 * sheet, the second an HTML one with wrong marks and figures. The helpers record, body and header
 * build the record and the expected pieces.
 */
#include "results/explanations.h"
#include "state/sharedrecord.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QString P = QStringLiteral("\r\n");  // parabreak and newline on the answer page

// A record whose bank entry 35 and passages have short, recognisable texts.
SharedRecord record(int kind, int testnumber = 1)
{
    // Every position from 1 to 41 is asked from entry 35 with answer letter B, so expected texts
    // differ only in header, passage and layout.
    SharedRecord m;
    m.testkind = kind;
    m.testnumber = testnumber;
    m.parabreak = P;
    m.newline = P;
    m.qtext[35] = QStringLiteral("STEM");
    m.choicea[35] = QStringLiteral("a");
    m.choiceb[35] = QStringLiteral("b");
    m.choicec[35] = QStringLiteral("c");
    m.choiced[35] = QStringLiteral("d");
    m.choicee[35] = QStringLiteral("e");
    m.explain[35] = QStringLiteral("EXPL");
    // Passages are set at 2, 8, 12, 22 and 32; the rows show which kinds and positions use them.
    for (int p : {2, 8, 12, 22, 32})
        m.passage[p] = QStringLiteral("P%1").arg(p);
    for (int n = 1; n <= 41; ++n) {
        m.askedindex[n] = 35;
        m.yourletter[n] = QStringLiteral("B");
    }
    return m;
}

// The stem and each choice are separated by blank lines. The A and E prefixes vary by row, and
// four drops the E choice for four-choice sections.
QString body(const QString& a = QStringLiteral("A) "), const QString& e = QStringLiteral("E) "), bool four = false)
{
    QString t = QStringLiteral("STEM") + P + P + a + QStringLiteral("a") + P + P + QStringLiteral("B) b") + P + P +
                QStringLiteral("C) c") + P + P + QStringLiteral("D) d");
    if (!four)
        t += P + P + e + QStringLiteral("e");
    return t + P + P + QStringLiteral("EXPL");
}

QString header(int n) { return QStringLiteral("Question # %1, your answer = B").arg(n); }

}  // namespace

class TestExplanations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In kind 3, passage P8 heads position 10 and P12 heads positions 12 to 15. Positions 14, 15
    // and 24 get a header without the answer. Kind 2 at 8 and 24 has four choices, and position 1,
    // like position 10 in kind 0, widens the E prefix. Kinds 1 and 4 can put the passage after the
    // header, with one to three breaks.
    void texts_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("5, standard") << 5 << 3 << header(5) + P + body();
        QTest::newRow("1, wide E prefix") << 1 << 3 << header(1) + P + body(QStringLiteral("A) "), QStringLiteral("E)  "));
        QTest::newRow("10, passage first") << 10 << 3 << QStringLiteral("P8") + P + header(10) + P + body();
        QTest::newRow("10, other kind") << 10 << 0 << header(10) + P + body(QStringLiteral("A) "), QStringLiteral("E)  "));
        QTest::newRow("12, passage first") << 12 << 3 << QStringLiteral("P12") + P + header(12) + P + body();
        QTest::newRow("13, passage first") << 13 << 3 << QStringLiteral("P12") + P + header(13) + P + body();
        QTest::newRow("14, bare header") << 14 << 3 << QStringLiteral("P12") + P + QStringLiteral("Question # 14") + P + body();
        QTest::newRow("15, bare header") << 15 << 4 << QStringLiteral("P12") + P + QStringLiteral("Question # 15") + P + body();
        QTest::newRow("24, bare header") << 24 << 3 << QStringLiteral("P22") + P + QStringLiteral("Question # 24") + P + body();
        QTest::newRow("24, four choices") << 24 << 2 << header(24) + P + body(QStringLiteral("A) "), QString(), true);
        QTest::newRow("22, passage first") << 22 << 3 << QStringLiteral("P22") + P + header(22) + P + body();
        QTest::newRow("25, math kind") << 25 << 0 << header(25) + P + body();
        // After passage 32, position 34 gets two breaks before its header rather than one.
        QTest::newRow("34, two breaks") << 34 << 3 << QStringLiteral("P32") + P + P + header(34) + P + body();
        QTest::newRow("8, four choices") << 8 << 2 << header(8) + P + body(QStringLiteral("A) "), QString(), true);
        QTest::newRow("2, passage after newline") << 2 << 1 << header(2) + P + QStringLiteral("P2") + P + body();
        QTest::newRow("3, passage in the middle") << 3 << 4 << header(3) + P + QStringLiteral("P2") + P + P + body();
        QTest::newRow("4, three breaks") << 4 << 1 << header(4) + P + QStringLiteral("P2") + P + P + P + body();
        QTest::newRow("12, GMAT Verbal") << 12 << 1
                                         << QStringLiteral("P12") + P + header(12) + P + P + body(QStringLiteral("A)  "));
    }
    void texts()
    {
        QFETCH(int, n);
        QFETCH(int, kind);
        SharedRecord m = record(kind);
        QTEST(composeExplanation(m, n).text, "text");
    }

    // The review sheet: every question asked, its passage once before its group, answers, time
    // and explanation; the question left on screen says so; nothing after it.
    void reviewSheetOfASection()
    {
        SharedRecord m = record(3);
        m.sectname = QStringLiteral("GRE-Verbal");
        m.qcount = 30;
        m.qnum = 10;  // 9 answered, question 10 on screen
        m.rightans[35] = 2;
        for (int n = 1; n <= 9; ++n) {
            // Position 4 answers 3 (C) against key 2 (B), so 8 of the 9 confirmed answers are
            // right.
            m.yourans[n] = n == 4 ? 3 : 2;
            m.tminutes[n] = 1;
            m.tseconds[n] = 5;
            m.tpratio[n] = 1.4;
        }
        // Positions after the one on screen have no bank entry, so the sheet must stop at 10.
        for (int n = 11; n <= 41; ++n)
            m.askedindex[n].reset();
        const QString sheet = reviewSheet(m);
        QVERIFY(sheet.startsWith(QStringLiteral("GRE-Verbal: every question asked, with its explanation") + P + P));
        for (int n = 1; n <= 10; ++n)
            QVERIFY2(sheet.contains(P + P + QStringLiteral("Question %1").arg(n) + P + QStringLiteral("STEM") + P),
                     qPrintable(QString::number(n)));
        QVERIFY(!sheet.contains(QStringLiteral("Question 11")));
        // Passage 8 appears once, just before Question 8, and no other passage appears: position
        // 2's passage is not shown for kind 3, and the 12 group lies past the end.
        QCOMPARE(sheet.count(QStringLiteral("Passage") + P + QStringLiteral("P8") + P + P + QStringLiteral("Question 8")),
                 1);
        QCOMPARE(sheet.count(QStringLiteral("Passage")), 1);  // 12's group was never reached
        // The 1:05 time and 1.4 ratio come from the values set above. This phrase belongs to right
        // answers only, so it appears 8 times.
        QCOMPARE(sheet.count(QStringLiteral("Your answer: B, right   Right answer: B   Time: 1:05 (1.4 times of the "
                                            "time allotted)")),
                 8);
        QCOMPARE(sheet.count(QStringLiteral("Your answer: C, wrong")), 1);
        QCOMPARE(sheet.count(QStringLiteral("Not answered: the section ended on this question.   Right answer: B")), 1);
        // All ten positions, the on-screen one included, carry an explanation followed by a blank
        // line.
        QCOMPARE(sheet.count(QStringLiteral("Explanation: EXPL") + P + P), 10);
        // Any LF without a CR before it would match, so no match means every break is CRLF.
        QVERIFY(!sheet.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));  // CR LF breaks only
    }

    // The printed sheet: its heading, a mark at each wrong answer and at no other, and the figures
    // the answer page uncovers, at their questions: GRE Math test 1's shapes (with the circle) at 2
    // and picture at 9; test 2's rectangle alone, at both; none for a reading section.
    void reviewSheetHtmlOfASection_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("testnumber");
        QTest::addColumn<QStringList>("figures");  // name: what it is drawn from
        QTest::newRow("GRE Math 1") << 2 << 1
                                    << QStringList{QStringLiteral("figure-2: circle"),
                                                   QStringLiteral("figure-9: :/figures/gre_math_1_q9.svg")};
        QTest::newRow("GRE Math 2") << 2 << 2
                                    << QStringList{QStringLiteral("figure-2: rectangle"),
                                                   QStringLiteral("figure-9: rectangle")};
        QTest::newRow("GRE Verbal 1") << 3 << 1 << QStringList();
    }
    void reviewSheetHtmlOfASection()
    {
        QFETCH(int, kind);
        QFETCH(int, testnumber);
        SharedRecord m = record(kind, testnumber);
        m.sectname = QStringLiteral("Section name");
        m.qcount = 28;
        // Positions 4 and 9 answer C against B, and they are the only ones that may carry the
        // wrong mark.
        m.qnum = 12;  // 11 answered
        m.rightans[35] = 2;
        for (int n = 1; n <= 11; ++n) {
            m.yourans[n] = n == 4 || n == 9 ? 3 : 2;
            m.tminutes[n] = 1;
            m.tseconds[n] = 5;
            m.tpratio[n] = 1.4;
        }
        for (int n = 13; n <= 41; ++n)
            m.askedindex[n].reset();
        std::vector<DocumentFigure> made;
        // The date text is printed as given, and made receives each embedded figure, named
        // figure-<position>.
        const QString html = reviewSheetHtml(m, QStringLiteral("13 December 2026"), &made);
        QVERIFY(html.contains(QStringLiteral("<td align='left'>13 December 2026</td>")));
        QVERIFY(html.contains(QStringLiteral("<th align='left'>Percentile</th>")));
        // Captures the number of each question heading that has a wrong mark before its text ends.
        const QRegularExpression marked(QStringLiteral("<h3>Question (\\d+)[^<]*<span[^>]*>&#215; Wrong"));
        QStringList wrong;
        for (auto it = marked.globalMatch(html); it.hasNext();)
            wrong << it.next().captured(1);
        QCOMPARE(wrong, (QStringList{QStringLiteral("4"), QStringLiteral("9")}));
        QVERIFY(html.contains(QStringLiteral("<h3>Question 12</h3>")));  // on screen at the end: not marked

        QStringList drawn;
        for (const DocumentFigure& f : made)
            drawn << f.name + QStringLiteral(": ") +
                         (f.svg.isEmpty() ? f.source
                          : f.svg.contains("<circle") ? QStringLiteral("circle")
                                                       : QStringLiteral("rectangle"));
        QTEST(drawn, "figures");
        for (const DocumentFigure& f : made) {
            const int at = html.indexOf(QStringLiteral("<img src='%1'").arg(f.name));
            // mid(7) drops the seven-character figure- prefix, leaving the position.
            const QString position = f.name.mid(7);
            // Each image must fall after its question's heading and before the next one, e.g.
            // figure-9 between Question 9 and Question 10.
            QVERIFY(at > html.indexOf(QStringLiteral("<h3>Question %1").arg(position)));
            QVERIFY(at < html.indexOf(QStringLiteral("<h3>Question %1").arg(position.toInt() + 1)));
            QVERIFY(f.size.width() > 100 && f.size.height() > 100);
        }
    }

    void positionNeverReached()
    {
        SharedRecord m = record(3);
        // Position 7 gets no bank entry and no answer letter.
        m.askedindex[7].reset();
        m.yourletter[7].clear();
        m.helpshown = 1;
        // Not an empty question under the last passage shown: what happened.
        const ExplanationView v = composeExplanation(m, 7);
        QCOMPARE(v.text, QStringLiteral("Question 7 was never asked: the section ended before it.\r\n"));
        QCOMPARE(m.helpshown, 0);
        // Dereferencing requires all three figure states to be set, and all three are set to
        // hidden.
        QVERIFY(!*v.rectangleFigure && !*v.circleFigure && !*v.picture);
    }

    void everyButtonClosesTheHelp()
    {
        // Every position, with or without a passage, must clear helpshown.
        for (int n = 1; n <= 41; ++n) {
            SharedRecord m = record(3);
            m.helpshown = 1;
            composeExplanation(m, n);
            QCOMPARE(m.helpshown, 0);
        }
    }

    void figures_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("testnumber");
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("shape1");   // -1 unchanged, 0 hidden, 1 shown
        QTest::addColumn<int>("shape2");
        QTest::addColumn<int>("picture");
        QTest::newRow("9, this build") << 9 << 3 << 1 << 240.0 << 0 << 0 << 1;
        QTest::newRow("9, GRE math 1") << 9 << 2 << 1 << 1740.0 << 0 << 0 << 1;
        QTest::newRow("2, this build") << 2 << 3 << 1 << 240.0 << 1 << 1 << 0;
        QTest::newRow("2, GMAT quant 1") << 2 << 0 << 1 << 1740.0 << 1 << 1 << 0;
        QTest::newRow("2, GMAT quant 2") << 2 << 0 << 2 << 1740.0 << 1 << 0 << 0;
        QTest::newRow("9, GRE math 2: its rectangle") << 9 << 2 << 2 << 1740.0 << 1 << 0 << 1;
        // Position 5 hides both shapes but leaves the picture state unset.
        QTest::newRow("5, any") << 5 << 0 << 1 << 240.0 << 0 << 0 << -1;
    }
    void figures()
    {
        QFETCH(int, n);
        QFETCH(int, kind);
        QFETCH(int, testnumber);
        SharedRecord m = record(kind, testnumber);
        const ExplanationView v = composeExplanation(m, n);
        // Maps an optional figure state to the column code: unset is -1, hidden 0 and shown 1.
        const auto state = [](const std::optional<bool>& b) { return b ? int(*b) : -1; };
        QTEST(v.boxTop, "top");
        // Top plus height is 6855 in both cases, so the box keeps its bottom edge and is taller
        // when its top is 240.
        QCOMPARE(v.boxHeight, v.boxTop == 240 ? 6615.0 : 5115.0);
        QTEST(state(v.rectangleFigure), "shape1");
        QTEST(state(v.circleFigure), "shape2");
        QTEST(state(v.picture), "picture");
    }
};

QTEST_GUILESS_MAIN(TestExplanations)
#include "tst_explanations.moc"
