#include "explanations.h"

#include "results/answerpage.h"
#include "runner/layout.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <algorithm>
#include <vector>

namespace {

// How a member's text differs from the standard one. The text is: [lead passage, breaks]
// header [your answer] [before, middle passage] breaks, stem, choices, explanation.
struct Recipe {
    int leadPassage = 0;     // a passage before the header
    int leadBreaks = 1;
    bool answerInHeader = true;
    int midPassage = 0;      // a passage between the header and the stem
    bool midAfterNewline = false;  // that passage follows a newline rather than a parabreak
    int midBreaks = 1;       // parabreaks before the stem
    bool fourChoices = false;
    QString prefixA = QStringLiteral("A) ");
    QString prefixE = QStringLiteral("E) ");
};

Recipe passageFirst(int p)
{
    Recipe r;
    r.leadPassage = p;
    return r;
}

Recipe bareHeader(int p)
{
    Recipe r = passageFirst(p);
    r.answerInHeader = false;
    return r;
}

Recipe fourChoices()
{
    Recipe r;
    r.fourChoices = true;
    return r;
}

Recipe wideE()
{
    Recipe r;
    r.prefixE = QStringLiteral("E)  ");
    return r;
}

// The first group's passage between the header and the stem.
Recipe groupTwo(bool afterNewline, int breaks)
{
    Recipe r;
    r.midPassage = 2;
    r.midAfterNewline = afterNewline;
    r.midBreaks = breaks;
    return r;
}

Recipe leadBreaks(Recipe r, int breaks)
{
    r.leadBreaks = breaks;
    return r;
}

struct PositionRecipe {
    int position;
    Recipe recipe;
};

// Each layout's positions whose explanation differs from the standard one.
const std::vector<PositionRecipe>& recipesOf(ExplanationLayout layout)
{
    static const std::vector<PositionRecipe> gmatQuantitative = {{1, wideE()}, {10, wideE()}};
    static const std::vector<PositionRecipe> gmatVerbal = [] {
        Recipe twelve = passageFirst(12);
        twelve.midBreaks = 2;
        twelve.prefixA = QStringLiteral("A)  ");
        return std::vector<PositionRecipe>{
            {1, wideE()},           {2, groupTwo(true, 1)},   {3, groupTwo(false, 2)}, {4, groupTwo(false, 3)},
            {10, wideE()},          {12, twelve},             {13, passageFirst(12)},  {14, bareHeader(12)},
            {15, bareHeader(12)},   {22, passageFirst(22)},   {23, passageFirst(22)},  {24, bareHeader(22)},
            {25, passageFirst(22)}, {32, passageFirst(32)},   {33, passageFirst(32)},  {34, passageFirst(32)}};
    }();
    static const std::vector<PositionRecipe> greMath = {
        {1, wideE()}, {8, fourChoices()}, {10, wideE()}, {16, fourChoices()}, {24, fourChoices()}};
    static const std::vector<PositionRecipe> greVerbal = {
        {1, wideE()},           {8, passageFirst(8)},   {9, passageFirst(8)},   {10, passageFirst(8)},
        {12, passageFirst(12)}, {13, passageFirst(12)}, {14, bareHeader(12)},   {15, bareHeader(12)},
        {22, passageFirst(22)}, {23, passageFirst(22)}, {24, bareHeader(22)},   {25, passageFirst(22)},
        {32, passageFirst(32)}, {33, passageFirst(32)}, {34, leadBreaks(passageFirst(32), 2)}};
    static const std::vector<PositionRecipe> greAnalytical = {
        {1, wideE()},           {2, groupTwo(true, 1)}, {3, groupTwo(false, 2)}, {4, groupTwo(false, 2)},
        {10, wideE()},          {12, passageFirst(12)}, {13, passageFirst(12)},  {14, bareHeader(12)},
        {15, bareHeader(12)},   {22, passageFirst(22)}, {23, passageFirst(22)},  {24, bareHeader(22)},
        {25, passageFirst(22)}, {32, passageFirst(32)}, {33, passageFirst(32)},  {34, passageFirst(32)}};
    switch (layout) {
    case ExplanationLayout::GmatQuantitative: return gmatQuantitative;
    case ExplanationLayout::GmatVerbal: return gmatVerbal;
    case ExplanationLayout::GreMath: return greMath;
    case ExplanationLayout::GreVerbal: return greVerbal;
    case ExplanationLayout::GreAnalytical: break;
    }
    return greAnalytical;
}

Recipe recipeFor(int n, ExplanationLayout layout)
{
    for (const PositionRecipe& p : recipesOf(layout))
        if (p.position == n)
            return p.recipe;
    return Recipe{};
}

QString compose(const SharedRecord& m, int n, const Recipe& r)
{
    const QString& pb = m.parabreak;
    const int k = num(m.askedindex[n]);
    QString t;
    if (r.leadPassage) {
        t += m.passage[r.leadPassage];
        for (int b = 0; b < r.leadBreaks; ++b)
            t += pb;
    }
    t += QStringLiteral("Question # %1").arg(n);
    if (r.answerInHeader)
        t += QStringLiteral(", your answer = ") + m.yourletter[n];
    if (r.midPassage)
        t += (r.midAfterNewline ? m.newline : pb) + m.passage[r.midPassage];
    for (int b = 0; b < r.midBreaks; ++b)
        t += pb;
    t += m.qtext[k];
    if (!m.qtext2[k].isEmpty())  // a comparison's two quantities, on lines of their own
        t += pb + m.qtext2[k];
    const QString* choices[5] = {&m.choicea[k], &m.choiceb[k], &m.choicec[k], &m.choiced[k], &m.choicee[k]};
    const QString prefixes[5] = {r.prefixA, QStringLiteral("B) "), QStringLiteral("C) "), QStringLiteral("D) "),
                                 r.prefixE};
    for (int c = 0; c < (r.fourChoices ? 4 : 5); ++c)
        t += pb + pb + prefixes[c] + *choices[c];
    t += pb + pb + m.explain[k];
    return t;
}

}  // namespace

ExplanationView composeExplanation(SharedRecord& m, int n)
{
    ExplanationView v;
    // Every button takes the help away, so that its explanation is seen.
    m.helpshown = 0;
    if (num(m.askedindex[std::clamp(n, 0, bounds::positions)]) <= 0) {
        // Never asked: no question to show, and no passage or figure of another one.
        m.parabreak = crlf;
        v.text = QStringLiteral("Question %1 was never asked: the section ended before it.").arg(n) + crlf;
        v.rectangleFigure = v.circleFigure = v.picture = false;
        return v;
    }
    v.text = compose(m, n, recipeFor(n, profileOf(m.testkind).explanations));
    m.parabreak = crlf;
    const bool mathFirstTests = profileOf(m.testkind).mathLayout;
    if (n == 2) {
        v.rectangleFigure = true;
        v.circleFigure = true;
        v.picture = false;
        if (mathFirstTests && (m.testnumber == 1 || m.testnumber == 2)) {
            v.boxTop = 1740;
            v.boxHeight = 5115;
            v.circleFigure = m.testnumber == 1;
        }
        return v;
    }
    v.rectangleFigure = false;
    v.circleFigure = false;
    if (n == 9) {
        v.picture = true;
        if (mathFirstTests && m.testnumber == 1) {
            v.boxTop = 1740;
            v.boxHeight = 5115;
        }
    }
    return v;
}

QString reviewSheet(const SharedRecord& m)
{
    const QString title = m.sectname.isEmpty() ? QStringLiteral("Section") : m.sectname;
    QString t = QStringLiteral("%1: every question asked, with its explanation").arg(title) + crlf2;
    int lastGroup = 0;
    const int positions = std::min(m.qcount, bounds::results);
    for (int i = 1; i <= positions; ++i) {
        const int index = num(m.askedindex[i]);
        if (index <= 0 || index > bounds::bank)
            break;  // the section ended before this question
        const int group = passageGroup(m.testkind, i);
        if (group != 0 && group != lastGroup && group <= bounds::passages && !m.passage[group].isEmpty())
            t += QStringLiteral("Passage") + crlf + m.passage[group] + crlf2;
        lastGroup = group;
        t += QStringLiteral("Question %1").arg(i) + crlf + m.qtext[index] + crlf;
        if (!m.qtext2[index].isEmpty())
            t += m.qtext2[index] + crlf;
        const QString* choices[] = {&m.choicea[index], &m.choiceb[index], &m.choicec[index], &m.choiced[index],
                                    &m.choicee[index]};
        for (int c = 0; c < 5; ++c)
            if (!choices[c]->isEmpty())
                t += QStringLiteral("%1) ").arg(QChar('A' + c)) + *choices[c] + crlf;
        const QString right = answerLetter(m.rightans[index]);
        if (i < m.qnum && m.tminutes[i] && m.tseconds[i]) {
            const QString yours = answerLetter(num(m.yourans[i]));
            t += QStringLiteral("Your answer: %1%2   Right answer: %3   Time: %4:%5 (%6 of the time allotted)")
                     .arg(yours.isEmpty() ? QStringLiteral("none") : yours,
                          yours == right ? QStringLiteral(", right") : QStringLiteral(", wrong"), right)
                     .arg(*m.tminutes[i])
                     .arg(*m.tseconds[i], 2, 10, QLatin1Char('0'))
                     .arg(QString::number(num(m.tpratio[i]), 'g', 15) + QStringLiteral(" times"));
        } else {
            t += QStringLiteral("Not answered: the section ended on this question.   Right answer: %1").arg(right);
        }
        t += crlf + QStringLiteral("Explanation: ") + m.explain[index] + crlf2;
    }
    return t;
}
