/*
 * Counts a section's answers by question type and by difficulty tier and finds its longest run of
 * wrong answers, then words and lays out those counts. The record form of breakdownOf turns each
 * confirmed, asked position into a BreakdownMark. It takes the tier from the bank index and the
 * type from the kind's profile, then hands the marks to the vector form, which does the counting.
 * The summary, text and HTML functions only read the resulting Breakdown. Type lines keep the
 * order in which types first appear, while tier lines are sorted easiest first.
 */
#include "breakdown.h"

#include "answerpage.h"
#include "runner/layout.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QStringList>

#include <algorithm>

namespace {

// One decimal, or "-" when a line had no answers to average.
QString ratioText(const std::optional<double>& r)
{
    return r ? QString::number(*r, 'f', 1) : QStringLiteral("-");
}

}  // namespace

QString questionType(int testkind, int position, int tier)
{
    return profileOf(testkind).questionType(position, tier);
}

int tierOf(int bankIndex, int qcount)
{
    // Bank indices run from 1 in blocks of qcount, one block per tier: with qcount 41, indices
    // 1..41 give tier 0, 42..82 tier 1 and 83 tier 2. Index 0 or a zero qcount gives tier 0.
    return qcount > 0 && bankIndex > 0 ? (bankIndex - 1) / qcount : 0;
}

QStringList typesOf(int testkind)
{
    const int qcount = kindParams(testkind).qcount;
    QStringList types;
    // Walks every tier the bank can hold (the tier of its last index) and every position, keeping
    // each type the first time it appears. The order is therefore by tier, then by position.
    for (int tier = 0; tier <= tierOf(bounds::bank, qcount); ++tier)
        for (int position = 1; position <= qcount; ++position)
            if (const QString t = questionType(testkind, position, tier); !types.contains(t))
                types << t;
    return types;
}

QString tierName(int tier)
{
    static const char* const names[] = {"Easy", "Medium", "Hard", "Hardest"};
    // Tiers below 0 read as Easy and tiers above 3 as Hardest.
    return QString::fromLatin1(names[std::clamp(tier, 0, 3)]);
}

const BreakdownLine* Breakdown::weakestType() const
{
    const BreakdownLine* weakest = nullptr;
    // Shares are compared by cross-multiplying, so no division or rounding enters. 2 of 6 is
    // weaker than 3 of 8 because 2 × 8 = 16 < 3 × 6 = 18. Equal shares go to the line asked more
    // often. Lines with nothing asked are skipped, so the result is nullptr when every line is
    // empty.
    for (const BreakdownLine& l : byType)
        if (l.asked > 0 && (!weakest || l.right * weakest->asked < weakest->right * l.asked ||
                            (l.right * weakest->asked == weakest->right * l.asked && l.asked > weakest->asked)))
            weakest = &l;
    return weakest;
}

Breakdown breakdownOf(const std::vector<BreakdownMark>& marks)
{
    Breakdown b;
    // Finds the line with this name or appends a new one, so each name has exactly one line.
    const auto line = [](std::vector<BreakdownLine>& lines, const QString& name) -> BreakdownLine& {
        for (BreakdownLine& l : lines)
            if (l.name == name)
                return l;
        lines.push_back({name});
        return lines.back();
    };
    int run = 0;
    for (const BreakdownMark& mark : marks) {
        // The two lines taken for a mark live in different vectors, so appending to the tier
        // vector leaves the pointer into the type vector valid.
        for (BreakdownLine* l : {&line(b.byType, mark.type), &line(b.byTier, tierName(mark.tier))}) {
            l->asked += 1;
            l->right += mark.right ? 1 : 0;
            l->ratioSum += mark.ratio;
        }
        // A right answer resets the run. Only a strictly longer run replaces the record, so the
        // earliest of equal runs is kept: wrong answers at 5, 6 and 7 give run 3 from 7 - 3 + 1 =
        // 5.
        run = mark.right ? 0 : run + 1;
        if (run > b.longestWrongRun) {
            b.longestWrongRun = run;
            b.longestWrongRunFrom = mark.number - run + 1;
        }
    }
    // Ranks a line by its tier name; a name not among the four sorts last. Each name occurs once,
    // so the sort's lack of stability does not matter.
    const auto tierRank = [](const BreakdownLine& l) {
        for (int t = 0; t < 4; ++t)
            if (l.name == tierName(t))
                return t;
        return 4;
    };
    std::sort(b.byTier.begin(), b.byTier.end(),
              [&](const BreakdownLine& x, const BreakdownLine& y) { return tierRank(x) < tierRank(y); });
    return b;
}

Breakdown breakdownOf(const SharedRecord& m)
{
    std::vector<BreakdownMark> marks;
    // Confirmed answers are the positions before qnum, clamped between 0 and qcount capped at
    // bounds::results.
    const int answered = std::clamp(m.qnum - 1, 0, std::min(m.qcount, bounds::results));
    for (int i = 1; i <= answered; ++i) {
        const int index = num(m.askedindex[i]);
        // A position with no asked question, or with an index past the bank, is skipped rather
        // than counted as wrong.
        if (index <= 0 || index > bounds::bank)
            continue;
        const int tier = tierOf(index, m.qcount);
        // Right needs a nonzero answer equal to the bank's right answer, so a blank never counts
        // right.
        marks.push_back({i, questionType(m.testkind, i, tier), tier,
                         num(m.yourans[i]) != 0 && num(m.yourans[i]) == m.rightans[index], num(m.tpratio[i])});
    }
    return breakdownOf(marks);
}

QString breakdownSummary(const Breakdown& b)
{
    if (b.byType.empty())
        return QStringLiteral("Breakdown: no question was answered.");
    // With a single type, none is called weakest, since there is nothing to compare it with.
    const BreakdownLine* weakest = b.byType.size() > 1 ? b.weakestType() : nullptr;
    QStringList types;
    for (const BreakdownLine& l : b.byType)
        types << QStringLiteral("%1: %2 of %3 right%4")
                     .arg(l.name)
                     .arg(l.right)
                     .arg(l.asked)
                     .arg(&l == weakest ? QStringLiteral(", your weakest type") : QString());
    QStringList tiers;
    for (const BreakdownLine& l : b.byTier)
        tiers << QStringLiteral("%1 %2 of %3").arg(l.name.toLower()).arg(l.right).arg(l.asked);
    QString text = types.join(QStringLiteral("; ")) + QStringLiteral(". By difficulty: ") +
                   tiers.join(QStringLiteral(", ")) + QStringLiteral(". ");
    // A longest run of 1 means some answers were wrong but no two were adjacent.
    if (b.longestWrongRun == 0)
        text += QStringLiteral("No answer was wrong.");
    else if (b.longestWrongRun == 1)
        text += QStringLiteral("No two wrong answers came in a row.");
    else
        text += QStringLiteral("The longest run of wrong answers: %1, questions %2 to %3.")
                    .arg(b.longestWrongRun)
                    .arg(b.longestWrongRunFrom)
                    .arg(b.longestWrongRunFrom + b.longestWrongRun - 1);
    return text;
}

QString breakdownText(const Breakdown& b)
{
    // Columns padded for a fixed-width reading; a proportional font still keeps one line a row.
    const auto row = [](const QString& name, const QString& asked, const QString& right, const QString& percent,
                        const QString& ratio) {
        // Widths of 24, 7, 7, 9 and 12 characters. Qt's justify calls pad without truncating, so a
        // longer name pushes its own row's columns to the right.
        return name.leftJustified(24) + asked.rightJustified(7) + right.rightJustified(7) + percent.rightJustified(9) +
               ratio.rightJustified(12) + crlf;
    };
    const auto lines = [&](const QString& heading, const std::vector<BreakdownLine>& ls) {
        QString t = row(heading, QStringLiteral("Asked"), QStringLiteral("Right"), QStringLiteral("% right"),
                        QStringLiteral("Mean ratio"));
        for (const BreakdownLine& l : ls)
            t += row(l.name, QString::number(l.asked), QString::number(l.right),
                     QStringLiteral("%1%").arg(l.percent()), ratioText(l.meanRatio()));
        return t;
    };
    QString t = QStringLiteral("BREAKDOWN OF THE SECTION") + crlf2;
    t += lines(QStringLiteral("Question type"), b.byType) + crlf;
    t += lines(QStringLiteral("Difficulty"), b.byTier) + crlf;
    t += breakdownSummary(b) + crlf;
    return t;
}

QString breakdownHtml(const Breakdown& b)
{
    // A table, so that the columns line up in any font; the numbers stand right, as figures do.
    const auto cell = [](const QString& tag, const QString& text, bool number) {
        // The text is HTML-escaped, so a type name holding < or & cannot break the table markup.
        return QStringLiteral("<%1 align='%2'>%3</%1>")
            .arg(tag, number ? QStringLiteral("right") : QStringLiteral("left"), text.toHtmlEscaped());
    };
    const auto table = [&](const QString& heading, const std::vector<BreakdownLine>& ls) {
        QString t = QStringLiteral("<table border='1' cellspacing='0' cellpadding='4' width='100%'><tr>");
        t += cell(QStringLiteral("th"), heading, false);
        for (const char* h : {"Asked", "Right", "% right", "Mean ratio"})
            t += cell(QStringLiteral("th"), QString::fromLatin1(h), true);
        t += QStringLiteral("</tr>");
        for (const BreakdownLine& l : ls)
            t += QStringLiteral("<tr>") + cell(QStringLiteral("td"), l.name, false) +
                 cell(QStringLiteral("td"), QString::number(l.asked), true) +
                 cell(QStringLiteral("td"), QString::number(l.right), true) +
                 cell(QStringLiteral("td"), QStringLiteral("%1%").arg(l.percent()), true) +
                 cell(QStringLiteral("td"), ratioText(l.meanRatio()), true) + QStringLiteral("</tr>");
        return t + QStringLiteral("</table>");
    };
    QString h = QStringLiteral("<html><body><h2>BREAKDOWN OF THE SECTION</h2>");
    h += table(QStringLiteral("Question type"), b.byType) + QStringLiteral("<p></p>");
    h += table(QStringLiteral("Difficulty"), b.byTier);
    // The summary is escaped as well before it goes into the paragraph.
    h += QStringLiteral("<p>%1</p></body></html>").arg(breakdownSummary(b).toHtmlEscaped());
    return h;
}
