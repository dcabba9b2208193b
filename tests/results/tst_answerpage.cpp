/*
 * Checks the results page: sectionScore and percentileOf turn an ability, the reached position and
 * the count of right answers into a score and a percentile, and timeText formats each row's time.
 * buildAnswerPage reads a SharedRecord, writes the score, the group counts and the percentile
 * table back into it, and returns the rows and texts. answerPageHelp builds the two help texts.
 * The helper finished builds a record as a completed run leaves it, so most cases only change its
 * answers or ability before building. Each _data slot feeds its slot through matching column names
 * in QFETCH and QTEST.
 */
#include "results/answerpage.h"
#include "results/breakdown.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QTest>

// Registered so the optional columns of timeTexts_data can be stored in QTest rows, which need a
// metatype for every column type.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// A GRE Verbal section as the runner leaves it: `answered` confirmed positions, each shown from
// the middle tier and answered right when `right` says so.
SharedRecord finished(int answered, const QList<bool>& right = {})
{
    SharedRecord m;
    m.testkind = 3;
    m.testnumber = 1;
    applySkillLevel(m, SkillLevel::Medium);
    // Position i takes bank entry 30 + i, so entry 31 is the first one used. The key is 2 (shown
    // as B) and a wrong answer is 4 (shown as D). right.value falls back to true, so an empty or
    // short list leaves the remaining positions right.
    for (int i = 1; i <= answered; ++i) {
        m.askedindex[i] = 30 + i;
        m.rightans[30 + i] = 2;
        m.yourans[i] = right.value(i - 1, true) ? 2 : 4;
        m.tminutes[i] = 0;
        m.tseconds[i] = 40;
        m.tpratio[i] = 0.8;
    }
    // qnum is the position after the last confirmed one: 31 for a full 30-question section, and 1
    // when nothing was confirmed.
    m.qnum = answered + 1;
    return m;
}

}  // namespace

class TestAnswerPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Raw is the floor of ability × (qnum − 1) / qcount for the kind's own qcount. For example,
    // half answered gives 30 × 15 / 30 = 15 raw, which is score 13 and percentile 5. The verbal
    // rows pin the table at raw 48, 49, 50 and 53, which give 46, 47, 45 and 49.
    void score_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("ability");
        QTest::addColumn<int>("qnum");
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("percentile");
        // GRE Verbal, 30 questions: qnum 31 means all answered, so raw = floor(ability).
        QTest::newRow("worked example") << 3 << 36.4 << 31 << 18 << 34 << 64;
        QTest::newRow("raw 60 or more") << 3 << 63.0 << 31 << 30 << 60 << 99;
        QTest::newRow("GRE raw 48") << 3 << 48.0 << 31 << 20 << 46 << 94;
        QTest::newRow("GRE raw 49") << 3 << 49.5 << 31 << 20 << 47 << 95;
        QTest::newRow("GRE raw 50") << 3 << 50.0 << 31 << 20 << 45 << 92;
        QTest::newRow("GRE raw 53") << 3 << 53.0 << 31 << 20 << 49 << 97;
        // With qnum 1 the raw is 0 whatever the ability, and both score and percentile sit at
        // their minimum of 1.
        QTest::newRow("time out, none answered") << 3 << 31.8 << 1 << 0 << 1 << 1;
        QTest::newRow("half answered") << 3 << 30.0 << 16 << 8 << 13 << 5;
        // A drifted ability from a file saved before tenths were exact is the tenth it stands for.
        QTest::newRow("drifted ability reads as 12") << 3 << 11.999999999999996 << 31 << 5 << 10 << 3;
        // Raw scores that land on whole numbers: 20.4 x 25 / 30 is 16.999999999999996 in doubles.
        QTest::newRow("raw exactly 17") << 3 << 20.4 << 26 << 5 << 15 << 7;
        // 34.8 × 25 / 30 and 40.8 × 25 / 30 must score as raw 29 and 34, not one lower, so a raw
        // within rounding of a whole number counts as that number.
        QTest::newRow("raw exactly 29") << 3 << 34.8 << 26 << 5 << 27 << 38;
        QTest::newRow("raw exactly 34") << 3 << 40.8 << 26 << 5 << 32 << 58;
        // A raw below zero and an ability of 3e9 are both held inside the score range, 1 at the
        // bottom and 60 at the top.
        QTest::newRow("negative raw floors down") << 3 << -2.5 << 31 << 0 << 1 << 1;
        QTest::newRow("ability far out of range") << 3 << 3e9 << 31 << 30 << 60 << 99;
        // GMAT Verbal, 41 questions: no GRE addition.
        QTest::newRow("GMAT raw 53") << 1 << 53.0 << 42 << 30 << 49 << 97;
        // Kind 1 has 41 questions, so qnum 42 is a full section and raw is floor(ability).
        QTest::newRow("GMAT raw 52") << 1 << 52.0 << 42 << 30 << 47 << 95;
        // GMAT Quantitative: the count of right answers decides from 34 up.
        QTest::newRow("GMAT quant 34 right") << 0 << 70.0 << 38 << 34 << 57 << 99;
        // With 37 right, an ability of 20 still scores 60: for kind 0, from 34 right upward the
        // right count sets the score, not the ability.
        QTest::newRow("GMAT quant 37 right") << 0 << 20.0 << 38 << 37 << 60 << 99;
        // Kind 2 turns raw 36 into score 34 like kind 3, but reads its own percentile column and
        // gives 50 rather than 64.
        QTest::newRow("GRE math percentile") << 2 << 36.4 << 29 << 18 << 34 << 50;
    }
    void score()
    {
        QFETCH(int, kind);
        QFETCH(double, ability);
        QFETCH(int, qnum);
        QFETCH(int, correct);
        QFETCH(int, score);
        // The question count comes from kindParams, so each row is scored against its own kind's
        // length.
        const int s = sectionScore(kind, ability, kindParams(kind).qcount, qnum, correct);
        QCOMPARE(s, score);
        // The percentile is derived from the score just compared, so a wrong score row also fails
        // its percentile.
        QTEST(percentileOf(kind, s), "percentile");
    }

    // GRE Math's own column at its edges and where it parts from the others most; every other
    // kind reads the first column.
    void greMathPercentiles_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("math");
        QTest::addColumn<int>("others");
        QTest::newRow("lowest") << 1 << 1 << 1;
        QTest::newRow("first 2") << 8 << 2 << 2;
        QTest::newRow("math above the others") << 15 << 8 << 7;
        QTest::newRow("30") << 30 << 40 << 50;
        QTest::newRow("31") << 31 << 42 << 57;
        QTest::newRow("widest gap") << 35 << 54 << 67;
        QTest::newRow("last 94") << 53 << 94 << 99;
        QTest::newRow("first 97") << 55 << 97 << 99;
        QTest::newRow("highest") << 60 << 97 << 99;
    }
    void greMathPercentiles()
    {
        QFETCH(int, score);
        QTEST(percentileOf(2, score), "math");
        // Kinds 0, 1, 3 and 4 must all agree with the others column at every listed score.
        for (int kind : {0, 1, 3, 4})
            QTEST(percentileOf(kind, score), "others");
        // The page of a GRE Math section fills the record's table from the math column and says so.
        SharedRecord m;
        m.testkind = 2;
        m.qcount = 28;
        m.qnum = 29;
        m.ability = 36.4;
        const AnswerPage page = buildAnswerPage(m);
        QCOMPARE(m.percentile[score], percentileOf(2, score));
        // Score 34 shows as 540 with percentile 50, the kind 2 value, not the 64 a kind 3 section
        // gets for the same score.
        QVERIFY2(page.scoreText.startsWith(QStringLiteral("SECTION SCORE:  540\r\nPercentile:  50%")),
                 qPrintable(page.scoreText));
    }

    void timeTexts_data()
    {
        QTest::addColumn<std::optional<int>>("minutes");
        QTest::addColumn<std::optional<int>>("seconds");
        QTest::addColumn<std::optional<double>>("ratio");
        QTest::addColumn<QString>("text");
        // Minutes, then seconds padded to two digits, three spaces, then the ratio in shortest
        // form: 2.0 prints as 2 and 0.0 as 0.
        QTest::newRow("125 s") << std::optional(2) << std::optional(5) << std::optional(1.3) << "2:05   1.3";
        QTest::newRow("2:09") << std::optional(2) << std::optional(9) << std::optional(2.0) << "2:09   2";
        QTest::newRow("2:10") << std::optional(2) << std::optional(10) << std::optional(0.0) << "2:10   0";
        QTest::newRow("0:45") << std::optional(0) << std::optional(45) << std::optional(14 / 10.0) << "0:45   1.4";
        // Unset minutes, seconds and ratio still yield a colon, a 0 and the three spaces, the same
        // text the page shows for untimed positions.
        QTest::newRow("never reached") << std::optional<int>() << std::optional<int>() << std::optional<double>()
                                       << ":0   ";
    }
    void timeTexts()
    {
        QFETCH(std::optional<int>, minutes);
        QFETCH(std::optional<int>, seconds);
        QFETCH(std::optional<double>, ratio);
        QTEST(timeText(minutes, seconds, ratio), "text");
    }

    void pageOfAFinishedSection()
    {
        // The first 18 positions are right and 19 to 30 wrong. With ability 36.4 that is raw 36
        // and score 34.
        QList<bool> right;
        for (int i = 0; i < 30; ++i)
            right << (i < 18);
        SharedRecord m = finished(30, right);
        m.ability = 36.4;
        // Ratios 2.0 and 2.1 bracket the slow mark: a row is slow only when its ratio is above 2.
        m.tpratio[1] = 2.0;
        m.tpratio[2] = 2.1;
        const AnswerPage page = buildAnswerPage(m);
        QCOMPARE(page.scoreText, QStringLiteral("SECTION SCORE:  540\r\nPercentile:  64%\r\nOut of  30,  18 correct"));
        QCOMPARE(page.correct, 18);
        // The three group counts written into the record must add up to the page's 18.
        QCOMPARE(m.rightgroup1 + m.rightgroup2 + m.rightgroup3, 18);
        QCOMPARE(m.sectscore, 34);
        QCOMPARE(page.rows[1].yours, QStringLiteral("B"));
        QCOMPARE(page.rows[1].right, QStringLiteral("B"));
        QVERIFY(!page.rows[1].wrong);
        QVERIFY(!page.rows[1].slow);  // exactly 2 is not blue
        QVERIFY(page.rows[2].slow);
        // Position 19 is the first wrong one: answer 4 shows as D against the key B.
        QCOMPARE(page.rows[19].yours, QStringLiteral("D"));
        QVERIFY(page.rows[19].wrong);
        // Rows are indexed 1 to 41, and only positions up to this section's 30 are shown.
        for (int n = 1; n <= 41; ++n)
            QCOMPARE(page.rows[n].shown, n <= 30);
        // Building the page also fills the record's percentile table and sets its paragraph break
        // to CRLF.
        QCOMPARE(m.percentile[60], 99);
        QCOMPARE(m.parabreak, crlf);
    }

    // A run may build the page again (a review after a section): each build counts from zero and
    // keeps no letter of the page before.
    void buildingAgainStartsFromZero()
    {
        QList<bool> right;
        for (int i = 0; i < 30; ++i)
            right << (i < 18);
        SharedRecord m = finished(30, right);
        m.ability = 36.4;
        // Two builds from the same record must agree. The record's group sums stay 18 instead of
        // doubling to 36, so each build resets them.
        const AnswerPage first = buildAnswerPage(m);
        const AnswerPage again = buildAnswerPage(m);
        QCOMPARE(again.correct, 18);
        QCOMPARE(again.scoreText, first.scoreText);
        QCOMPARE(m.rightgroup1 + m.rightgroup2 + m.rightgroup3, 18);
        // Then a shorter section is restored into the same record.
        for (int i = 3; i <= 30; ++i) {
            m.yourans[i].reset();
            m.askedindex[i].reset();
        }
        m.qnum = 3;
        const AnswerPage shorter = buildAnswerPage(m);
        QCOMPARE(shorter.correct, 2);
        QCOMPARE(shorter.rows[5].yours, QString());
        QCOMPARE(shorter.rows[5].right, QString());
    }

    void questionOnScreenWhenTheSectionEnded()
    {
        SharedRecord m = finished(2);
        // Position 3 was on screen with a choice clicked but not confirmed; 4 was never reached.
        m.askedindex[3] = 33;
        m.rightans[33] = 5;
        m.yourans[3] = 5;
        m.ability = 33.3;
        const AnswerPage page = buildAnswerPage(m);
        QCOMPARE(page.rows[3].yours, QStringLiteral("E"));
        QCOMPARE(page.rows[3].right, QStringLiteral("E"));
        QVERIFY(!page.rows[3].wrong);
        QCOMPARE(page.correct, 3);  // judged and counted ...
        // The score uses qnum 3, which means two answered, while the correct count includes the
        // on-screen question, which makes three.
        QCOMPARE(m.sectscore, sectionScore(3, 33.3, 30, 3, 3));  // ... but not answered
        // No time was recorded for positions 3 and 4, so both show the unset time text.
        QCOMPARE(page.rows[3].time, QStringLiteral(":0   "));
        QCOMPARE(page.rows[4].yours, QString());
        QCOMPARE(page.rows[4].right, QString());
        QCOMPARE(page.rows[4].time, QStringLiteral(":0   "));
        QVERIFY(!page.rows[4].wrong && !page.rows[4].slow);
    }

    void gmatVerbalBreakdown()
    {
        SharedRecord m;
        m.testkind = 1;
        applySkillLevel(m, SkillLevel::Medium);
        m.qnum = 1;
        for (int p : {2, 12, 8})
            m.askedindex[p] = 41 + p, m.rightans[41 + p] = 1, m.yourans[p] = 1;
        const AnswerPage page = buildAnswerPage(m);
        // Positions 2 and 8 count under reading and 12 under grammar. Group lines are joined by LF
        // then CR, and the totals 14, 12 and 15 stay fixed however far the section got.
        QCOMPARE(page.groupText, QStringLiteral("Reading Comp:  2 of 14\n\rGrammar:  1 of 12\n\rReasoning:  0 of 15"));
        // All 41 rows are shown even though qnum is 1.
        for (int n = 1; n <= 41; ++n)
            QVERIFY(page.rows[n].shown);
    }

    // Every answer right: each group counts its caption's total, position 25 with the reading
    // questions of its group.
    void gmatVerbalGroupsAddUp()
    {
        SharedRecord m;
        m.testkind = 1;
        applySkillLevel(m, SkillLevel::Medium);
        m.qnum = 42;
        for (int p = 1; p <= 41; ++p)
            m.askedindex[p] = 41 + p, m.rightans[41 + p] = 2, m.yourans[p] = 2;
        const AnswerPage page = buildAnswerPage(m);
        QCOMPARE(page.groupText, QStringLiteral("Reading Comp:  14 of 14\n\rGrammar:  12 of 12\n\rReasoning:  15 of 15"));
        // questionType takes the kind, the position and the tier.
        QCOMPARE(questionType(1, 25, 1), QStringLiteral("Reading comprehension"));
    }

    void helpVariants()
    {
        SharedRecord m;
        m.parabreak = crlf;
        // The two variants share most paragraphs but word the explanation column and the chart
        // description differently. Both use the record's parabreak, CRLF here, for the breaks
        // checked.
        const QString load = answerPageHelp(m, HelpVariant::Load);
        const QString button = answerPageHelp(m, HelpVariant::Button);
        QVERIFY(load.startsWith(QStringLiteral("PRESS 'CLEAR HELP' to close this display\r\nThis answer/explanation page")));
        QVERIFY(load.contains(QStringLiteral("navigate the questions.\r\n\r\nCOLUMN #\r\nThis is the question number.\r\n\r\n")));
        QVERIFY(load.contains(QStringLiteral("COLUMN TP: Test Velomark Analysis (patent-pending)\r\n     ")));
        QVERIFY(load.contains(QStringLiteral("\r\n\r\nCOLUMN Ex\r\nPress the gray button to see the question "
                                             "explanations.\r\n\r\nPACE CHART\r\n")));
        QVERIFY(button.contains(QStringLiteral("\r\nPress the gray button to see the question explanation.\r\n\r\n")));
        QVERIFY(button.endsWith(QStringLiteral("or any explanation button, to put the chart away.")));
        QVERIFY(load.contains(QStringLiteral("in terms of")) && button.contains(QStringLiteral("as a fraction of")));
    }
};

QTEST_GUILESS_MAIN(TestAnswerPage)
#include "tst_answerpage.moc"
