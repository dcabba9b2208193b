/*
 * Checks breakdownOf, which counts a section's answered questions by type and by difficulty tier,
 * finds the weakest type and the longest run of wrong answers. It also checks the two renderings,
 * breakdownSummary and breakdownText. One section reaches breakdownOf from the live record, from a
 * saved-test file and from a stored attempt, so the counts must survive
 * savedTestBytes/restoreSavedBytes and attemptOf/restoreAttempt. The helper section builds the
 * record, and lineOf finds a type's line by name.
 */
#include "history/historystore.h"
#include "results/answerpage.h"
#include "results/breakdown.h"
#include "results/savedtest.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"

#include <QTest>

namespace {

// A GRE Verbal section in the medium tier (bank offset 30) with `answered` confirmed answers:
// the antonyms (positions 6, 7, 18, 19, 29, 30) wrong when `antonymsWrong`, every other answer
// right; question `answered + 1` left on screen with a right answer chosen.
SharedRecord section(int answered, bool antonymsWrong)
{
    SharedRecord m;
    startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
    applySkillLevel(m, SkillLevel::Medium);
    // The antonym pairs 6–7, 18–19 and 29–30 make, when all are wrong, three runs of 2; the first,
    // from 6, is the one reported.
    const auto antonym = [](int i) { return i == 6 || i == 7 || i == 18 || i == 19 || i == 29 || i == 30; };
    // The loop goes one past the answered positions, capped at 30, to leave a question on screen
    // with an answer but no time. With 30 answered there is no such question.
    for (int i = 1; i <= std::min(answered + 1, 30); ++i) {
        m.askedindex[i] = 30 + i;
        m.rightans[30 + i] = 2;
        m.yourans[i] = antonymsWrong && antonym(i) ? 4 : 2;
        if (i <= answered) {
            m.tminutes[i] = 1;
            m.tseconds[i] = 0;
            // Odd positions get ratio 1.0 and even ones 2.0, so any four consecutive positions
            // average 1.5.
            m.tpratio[i] = i % 2 ? 1.0 : 2.0;
        }
    }
    m.qnum = answered + 1;
    return m;
}

// Returns a pointer into lines, which is valid only while that vector lives unchanged, or nullptr
// when no line has the name.
const BreakdownLine* lineOf(const std::vector<BreakdownLine>& lines, const QString& name)
{
    for (const BreakdownLine& l : lines)
        if (l.name == name)
            return &l;
    return nullptr;
}

}  // namespace

class TestBreakdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The same section counted from the record, from its saved-test file and from its history
    // row: the answers by type and tier, the weakest type, the longest wrong run.
    void bySource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("antonyms");     // antonyms answered
        QTest::addColumn<int>("reading");      // reading questions answered
        QTest::addColumn<int>("wrongRun");
        QTest::addColumn<int>("wrongRunFrom");
        QTest::newRow("whole section, antonyms all wrong") << "record" << 30 << 6 << 11 << 2 << 6;
        // With 19 answered, position 20 is on screen. That counts 4 antonyms and 7 reading
        // questions, and the run at 6 still wins the tie for the longest run.
        QTest::newRow("timed out at question 20") << "record" << 19 << 4 << 7 << 2 << 6;
        QTest::newRow("a reviewed saved test") << "saved" << 30 << 6 << 11 << 2 << 6;
        QTest::newRow("an opened attempt") << "attempt" << 30 << 6 << 11 << 2 << 6;
    }
    void bySource()
    {
        QFETCH(QString, source);
        QFETCH(int, answered);
        SharedRecord m = section(answered, true);
        if (source != QLatin1String("record")) {
            SharedRecord fresh;
            startProgram(fresh, BuildConfig{3, 1, 0, 1}, 19200);
            applySkillLevel(fresh, SkillLevel::Medium);
            QString error;
            if (source == QLatin1String("saved")) {
                QVERIFY2(restoreSavedBytes(fresh, savedTestBytes(m), &error), qPrintable(error));
            } else {
                SharedRecord scored = m;
                // The copy is scored first so attemptOf sees what a built page leaves in a record;
                // m itself stays unscored.
                buildAnswerPage(scored);
                QVERIFY2(restoreAttempt(fresh, attemptOf(scored, QDateTime::currentDateTimeUtc()), &error),
                         qPrintable(error));
            }
            for (int i = 1; i <= 30; ++i)
                fresh.rightans[30 + i] = 2;  // the test bank's keys stand in for these
            // From here the checks read the restored record, so every source must give the same
            // counts.
            m = fresh;
        }
        const Breakdown b = breakdownOf(m);
        const BreakdownLine* antonyms = lineOf(b.byType, QStringLiteral("Antonyms"));
        const BreakdownLine* reading = lineOf(b.byType, QStringLiteral("Reading comprehension"));
        QVERIFY(antonyms && reading);
        QTEST(antonyms->asked, "antonyms");
        QCOMPARE(antonyms->right, 0);
        QTEST(reading->asked, "reading");
        QCOMPARE(reading->right, reading->asked);
        int asked = 0;
        for (const BreakdownLine& l : b.byType)
            asked += l.asked;
        QCOMPARE(asked, answered);  // the question left on screen is not counted
        // weakestType returns a pointer into byType, so equality with lineOf's result means the
        // very same line.
        QCOMPARE(b.weakestType(), antonyms);
        // Every question came from entries 31 to 60, so only the Medium tier appears, and it holds
        // every answered question.
        QCOMPARE(b.byTier.size(), std::size_t(1));
        QCOMPARE(b.byTier.front().name, QStringLiteral("Medium"));
        QCOMPARE(b.byTier.front().asked, answered);
        QTEST(b.longestWrongRun, "wrongRun");
        QTEST(b.longestWrongRunFrom, "wrongRunFrom");
        const QString words = breakdownSummary(b);
        QVERIFY2(words.contains(QStringLiteral("Antonyms: 0 of %1 right, your weakest type").arg(antonyms->asked)),
                 qPrintable(words));
        // The reading line ends in a semicolon or a full stop depending on where it falls in the
        // summary, so either passes.
        QVERIFY2(words.contains(QStringLiteral("Reading comprehension: %1 of %1 right;").arg(reading->asked)) ||
                     words.contains(QStringLiteral("Reading comprehension: %1 of %1 right.").arg(reading->asked)),
                 qPrintable(words));
    }

    // Types by position and tier, tiers by bank index, and the mean ratio.
    void typesTiersAndRatios()
    {
        // For kind 3, position 26 is an analogy in tier 1 but a sentence completion in tier 2, so
        // the type depends on the tier as well as the position.
        QCOMPARE(questionType(3, 26, 1), QStringLiteral("Analogies"));
        QCOMPARE(questionType(3, 26, 2), QStringLiteral("Sentence completions"));
        QCOMPARE(questionType(3, 8, 0), QStringLiteral("Reading comprehension"));
        QCOMPARE(questionType(2, 16, 0), QStringLiteral("Quantitative comparison"));
        QCOMPARE(questionType(2, 17, 0), QStringLiteral("Problem solving"));
        // With 30 as the second argument, entries up to 30 are tier 0, 31 to 60 tier 1 and 61 to
        // 90 tier 2. Entry 64 below is therefore the Hard tier.
        QCOMPARE(tierOf(30, 30), 0);
        QCOMPARE(tierOf(31, 30), 1);
        QCOMPARE(tierOf(90, 30), 2);

        SharedRecord m = section(4, false);  // analogies 1 to 4, ratios 1, 2, 1, 2
        m.askedindex[4] = 64;                // the fourth from the hard tier
        m.rightans[64] = 1;                  // and wrong
        const Breakdown b = breakdownOf(m);
        QCOMPARE(b.byType.size(), std::size_t(1));
        // Ratios 1, 2, 1, 2 average 1.5, and 3 of 4 right is 75 percent; the Hard question still
        // counts in its type's line.
        QCOMPARE(*b.byType.front().meanRatio(), 1.5);
        QCOMPARE(b.byType.front().percent(), 75);
        QCOMPARE(b.byTier.size(), std::size_t(2));
        QCOMPARE(b.byTier[0].name, QStringLiteral("Medium"));
        QCOMPARE(b.byTier[1].name, QStringLiteral("Hard"));
        QCOMPARE(b.byTier[1].right, 0);
        // A single wrong answer makes the longest run 1, which the summary words as no two wrong
        // in a row.
        QCOMPARE(b.longestWrongRun, 1);
        QVERIFY(breakdownSummary(b).endsWith(QStringLiteral("No two wrong answers came in a row.")));
        // With nothing answered, position 1 is only on screen and is not counted, so the summary
        // is the single empty-case sentence.
        QCOMPARE(breakdownSummary(breakdownOf(section(0, false))), QStringLiteral("Breakdown: no question was answered."));
        const QString table = breakdownText(b);
        // The table pads the name, asked, right, percent and mean ratio into fixed columns, and
        // each row ends in CRLF.
        QVERIFY2(table.contains(QStringLiteral("Analogies                     4      3      75%         1.5\r\n")),
                 qPrintable(table));
    }
};

QTEST_GUILESS_MAIN(TestBreakdown)
#include "tst_breakdown.moc"
