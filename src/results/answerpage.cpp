/*
 * Turns a finished section held in the shared record into the answer page. buildAnswerPage
 * converts the stored answers to letters and fills one row for each shown position with its time
 * text and its red and blue flags. It counts right answers into three group counters, then derives
 * the section score, the percentile table and the score text from them. It writes the letters,
 * counters, sectscore and percentile back into the record, so later readers of the record see the
 * scored values. The smaller functions are the single steps it calls, and each can be used alone.
 */
#include "answerpage.h"

#include "state/maker.h"
#include "state/numtext.h"
#include "state/sharedrecord.h"
#include "state/tenths.h"
#include "state/testkinds.h"

#include <algorithm>
#include <cmath>

namespace {

// Latin-1 conversion of a literal; every fixed string of the page and its help goes through it.
QString s(const char* text) { return QString::fromLatin1(text); }

}  // namespace

// Offsets from 'A', so 3 gives 'A' + 2 = 'C'. Zero, negatives and values above 5 give an empty
// string, so an unanswered position shows blank.
QString answerLetter(int value)
{
    return value >= 1 && value <= 5 ? QString(QChar('A' + value - 1)) : QString();
}

// Seconds get a leading zero only below 10: 0 minutes and 45 seconds give "0:45" and then three
// blanks before the ratio, while 7 seconds give "0:07".
QString timeText(const std::optional<int>& minutes, const std::optional<int>& seconds,
                 const std::optional<double>& ratio)
{
    // Empty values join as nothing and compare as 0, so a position never reached reads ":0   ".
    return numText(minutes) + QLatin1Char(':') + (num(seconds) < 10 ? QStringLiteral("0") : QString()) +
           numText(seconds) + QStringLiteral("   ") + numText(ratio);
}

// For kinds whose profile reports greScale(), a score of 45 shows as 200 + 450 = 650; every other
// kind shows the 1..60 score unchanged.
int shownScore(int testkind, int sectscore)
{
    return profileOf(testkind).greScale() ? 200 + 10 * sectscore : sectscore;
}

// Rows follow the kind's own question count, not the record's qcount.
int rowsShown(int testkind)
{
    return kindParams(testkind).qcount;
}

int answerGroup(int position)
{
    // A fixed list: 14 positions go to group 2 (captioned Reading Comp on the page) and 12 to
    // group 3 (Grammar). Every other position, including any beyond 40, counts in group 1
    // (Reasoning), which for 41 positions leaves 15.
    switch (position) {
    // 25 ends the third reading group: its question is a reading question, and the group's
    // caption counts 14 of them.
    case 2: case 3: case 4: case 12: case 13: case 14: case 15: case 22: case 23: case 24: case 25: case 32: case 33:
    case 34:
        return 2;
    case 8: case 9: case 10: case 18: case 19: case 20: case 28: case 29: case 30: case 38: case 39: case 40:
        return 3;
    default:
        return 1;
    }
}

// Worked case: qcount 41, qnum 42, ability 40.5 gives tenths 405 and floorDiv(405 × 41, 410) = 40.
// That is raw 40 and score 35, and a greScale() kind raises it to 38.
int sectionScore(int testkind, double ability, int qcount, int qnum, int correct)
{
    // This reduces to qnum - 1: the positions before the one on screen, that is, the confirmed
    // answers.
    const int answered = qcount - (qcount - (qnum - 1));
    // The floor, not a truncation: the raw score can be negative. A reviewed file may hold any
    // ability, so it is bounded before it becomes an int; past the bounds every score ends at 1 or
    // 60 alike.
    // An ability in whole tenths (every section's, and every file's within 1e-9 of one) is
    // divided exactly: floor(11.999999999999996) would be 11 where the rule gives 12.
    const std::optional<std::int64_t> tenths = wholeTenths(ability);
    // With whole tenths, integer floorDiv of (tenths × answered) by (10 × qcount) gives the exact
    // floor. Otherwise, or with qcount 0, the floating-point floor is taken.
    const double exact = tenths && qcount > 0 ? static_cast<double>(floorDiv(*tenths * answered, 10LL * qcount))
                                              : std::floor(ability * answered / qcount);
    const int raw = static_cast<int>(std::clamp(exact, -1000.0, 1000.0));
    // raw is whole, so > 59.9 means 60 or more, which gives 60. Raw 53..59 loses 4 and anything
    // lower loses 5: raw 55 gives 51, raw 52 gives 47.
    int score = raw > 59.9 ? 60 : raw > 52 ? raw - 4 : raw - 5;
    const KindProfile& kind = profileOf(testkind);
    // Only below 45: a 44 becomes 47, while a 45 stays 45.
    if (kind.greScale() && score < 45)
        score += 3;
    // For kinds with topByRightAnswers, 34 to 37 right answers replace the ability-based score: 37
    // gives 60 and 34 gives 57.
    if (kind.topByRightAnswers && correct >= 34 && correct <= 37)
        score = 60 - (37 - correct);
    // The floor of 1 is applied last, after every adjustment. No step above can exceed 60, so the
    // result lies in 1..60.
    return score < 1 ? 1 : score;
}

int percentileOf(int testkind, int sectscore)
{
    // The lookup only ever uses indices 0 to 60, whatever score is passed.
    const int k = std::clamp(sectscore, 0, 60);
    return (*profileOf(testkind).percentiles)[k];
}

AnswerPage buildAnswerPage(SharedRecord& m)
{
    // Both breaks become CR LF before any text is built, so text later composed from the record
    // breaks the same way.
    m.parabreak = crlf;
    m.newline = crlf;
    AnswerPage page;
    // Each build starts from zero: a page may be built again in one run (a review after a section).
    m.rightgroup1 = m.rightgroup2 = m.rightgroup3 = 0;
    // The letter loop still visits every slot up to bounds::results, blanking those past qcount so
    // that no letters are left from a longer section.
    const int qcount = std::min(m.qcount, bounds::results);
    for (int i = 1; i <= bounds::results; ++i) {
        m.yourletter[i] = i <= qcount ? answerLetter(num(m.yourans[i])) : QString();
        // Looked up through askedindex, since position i holds bank question askedindex[i] rather
        // than question i.
        m.rightletter[i] = i <= qcount ? answerLetter(m.rightans[num(m.askedindex[i])]) : QString();
    }
    const int shown = rowsShown(m.testkind);
    for (int i = 1; i <= shown; ++i) {
        PageRow& row = page.rows[i];
        row.shown = true;
        row.right = m.rightletter[i];
        row.yours = m.yourletter[i];
        row.time = timeText(m.tminutes[i], m.tseconds[i], m.tpratio[i]);
        // A ratio above 2 flags the time in blue; an empty ratio reads as 0 and is never slow.
        row.slow = num(m.tpratio[i]) > 2;
    }
    // Only positions up to qcount are judged. A right answer is counted only when a question was
    // actually asked there (index above 0).
    for (int i = 1; i <= qcount; ++i) {
        const int index = num(m.askedindex[i]);
        if (num(m.yourans[i]) != m.rightans[index]) {
            page.rows[i].wrong = true;
        } else if (index > 0) {
            int& counter = answerGroup(i) == 1 ? m.rightgroup1 : answerGroup(i) == 2 ? m.rightgroup2 : m.rightgroup3;
            counter += 1;
        }
    }
    // The sum of the three counters, so it is exactly the right answers counted by the loop above.
    page.correct = m.rightgroup1 + m.rightgroup2 + m.rightgroup3;
    page.groupText = s("Reading Comp: ") + str(m.rightgroup2) + s(" of 14\n\rGrammar: ") + str(m.rightgroup3) +
                     s(" of 12\n\rReasoning: ") + str(m.rightgroup1) + s(" of 15");
    // Scored with the record's own qcount and qnum, not the capped count, and with the group total
    // as the right-answer count.
    m.sectscore = sectionScore(m.testkind, m.ability, m.qcount, m.qnum, page.correct);
    // The whole 1..60 table is refilled on each build. The score text then reads the entry at
    // sectscore, which sectionScore keeps within 1..60.
    for (int k = 1; k <= 60; ++k)
        m.percentile[k] = percentileOf(m.testkind, k);
    page.shownScore = shownScore(m.testkind, m.sectscore);
    page.scoreText = s("SECTION SCORE: ") + str(page.shownScore) + crlf + s("Percentile: ") +
                     str(m.percentile[m.sectscore]) + s("%") + crlf + s("Out of ") + str(m.qcount) + s(", ") +
                     str(page.correct) + s(" correct");
    return page;
}

QString timeAllowedText(const SharedRecord& m)
{
    // Standard time (100 percent) gives empty text. Otherwise the minutes are the section's
    // seconds at that percentage divided by 60, truncated.
    if (m.timepercent == 100)
        return QString();
    const int minutes = sectionSeconds(m.testkind, m.timepercent) / 60;
    return QStringLiteral("Time allowed: %1 (%2 minutes)").arg(timeAllowanceName(m.timepercent).toLower()).arg(minutes);
}

QString answerPageHelp(const SharedRecord& m, HelpVariant variant)
{
    // Breaks use the record's parabreak as it stands; buildAnswerPage and composeExplanation both
    // set it to CR LF.
    const QString pb = m.parabreak;
    // The two variants differ only in the wording of some sentences; the columns, links and their
    // order are the same in both.
    const bool load = variant == HelpVariant::Load;
    const QString indent = QStringLiteral("     ");
    QString t;
    t += s("PRESS 'CLEAR HELP' to close this display") + pb;
    t += s("This answer/explanation page will allow you to conveniently see your full diagnostic on a single screen. "
           "This makes it easier to analyze your test performance and navigate the questions.") + pb + pb;
    t += s("COLUMN #") + pb + s("This is the question number.") + pb + pb;
    t += s("COLUMN Yr: your answer") + pb +
         s("This is the answer you have given. If it is incorrect, it is shown in red.") + pb + pb;
    t += s("COLUMN Ri: right answer") + pb + s("This is the correct answer to the question.") + pb + pb;
    t += s("COLUMN Ti: time elapsed") + pb + s("This is the amount of time you spent on the given question.") + pb + pb;
    t += s("COLUMN TP: Test Velomark Analysis (patent-pending)") + pb;
    // The two page arguments fill %1 and %2 of whichever sentence the variant picked.
    t += indent +
         (load ? s("The TP value is the time you spent on the question in terms of the time allocated to it. ")
               : s("The TP value is the time you spent on the question as a fraction of the time allocated to it. ")) +
         s("The ideal time is not the same for every question: the adaptive format values the early questions much "
           "more than the later ones, so the early questions are given more time and the later ones less. ") +
         (load ? s("To learn how the adaptive GMAT and GRE work, see %1 and %2.")
               : s("How the adaptive GMAT and GRE tests work is explained at %1 and %2."))
             .arg(s(makerGmatPage), s(makerGrePage)) +
         pb;
    t += indent +
         (load ? s("Low scorers (below the 50th percentile) should get the early, valuable questions right and then "
                   "hurry through the rest, to avoid the steep penalty for not finishing. ")
               : s("If you score below the 50th percentile, your best plan is to answer the early, valuable "
                   "questions correctly and then move quickly through the rest, since not finishing is heavily "
                   "penalized. ")) +
         s("The Velomark therefore gives low scorers more time early and much less later. Higher skill levels have "
           "a flatter time distribution: they should attempt every question while still focusing on the early "
           "ones.") +
         pb;
    t += indent +
         (load ? s("A question on which you spent more than double the allotted time is shown in blue. ")
               : s("Any question that took more than twice its allotted time is shown in blue. ")) +
         s("Pacing, pacing strategy and the Velomark watch are explained at %1 (for the GRE, at %2). The first "
           "question of a reading comprehension passage tends to take more than its allotted time.")
             .arg(s(makerVelomarkPage), s(makerGreVelomarkPage)) +
         pb + pb;
    t += s("COLUMN Ex") + pb;
    t += load ? s("Press the gray button to see the question explanations.")
              : s("Press the gray button to see the question explanation.");
    t += pb + pb + s("PACE CHART") + pb;
    t += s("The Pace Chart button draws your section against the Test Velomark. The upper chart has a bar for "
           "each question you answered, green when right and red when wrong, as tall as the time you spent on it; "
           "the line across the bars is the time the pace gave that question. The lower chart follows the clock: "
           "your elapsed time after each answer beside the elapsed time the pace planned, with the section's time "
           "limit as a dashed line. Where your line runs above the pace, you were behind it. Press Pace Chart again, "
           "or any explanation button, to put the chart away.");
    return t;
}
