/*
 * Builds the texts that show a section's questions again: one position's explanation, a section
 * heading, and a review sheet of every asked question in plain text and in HTML. An explanation is
 * composed from the record by a Recipe, looked up by layout and position in fixed tables. The
 * Recipe says where a passage and its breaks go and how the choices are prefixed; positions not in
 * a table get the default Recipe. The heading and the HTML sheet score a copy of the record
 * through buildAnswerPage, leaving the caller's record unscored, whereas composeExplanation writes
 * helpshown and parabreak into the record it is given.
 */
#include "explanations.h"

#include "results/answerpage.h"
#include "results/texthtml.h"
#include "runner/layout.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// How a member's text differs from the standard one. The text is: [lead passage, breaks]
// header [your answer] [before, middle passage] breaks, stem, choices, explanation.
struct Recipe {
    int leadPassage = 0;     // a passage before the header
    int leadBreaks = 1;
    // When false, the header stops after the question number.
    bool answerInHeader = true;
    int midPassage = 0;      // a passage between the header and the stem
    bool midAfterNewline = false;  // that passage follows a newline rather than a parabreak
    int midBreaks = 1;       // parabreaks before the stem
    // Prints only choices A to D.
    bool fourChoices = false;
    // The prefixes differ only in spacing; B to D always use the plain form.
    QString prefixA = QStringLiteral("A) ");
    QString prefixE = QStringLiteral("E) ");
};

Recipe passageFirst(int p)
{
    Recipe r;
    // The value is an index into m.passage; the breaks after it stay at the default of one.
    r.leadPassage = p;
    return r;
}

Recipe bareHeader(int p)
{
    Recipe r = passageFirst(p);
    // The same passage first, but the header carries no answer.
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
    // Always passage 2, whichever position uses it.
    Recipe r;
    r.midPassage = 2;
    r.midAfterNewline = afterNewline;
    r.midBreaks = breaks;
    return r;
}

// Takes the Recipe by value and returns the changed copy, so it can wrap any helper's result.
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
        // Position 12 needs three changes that no single helper makes, so the table is built once
        // by a lambda.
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
    // GreAnalytical breaks out of the switch, and the return after it also covers any value
    // outside the listed enumerators.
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
    // A linear search in which the first entry for a position wins. An unlisted position gets the
    // default: header with the answer, one break and five choices.
    for (const PositionRecipe& p : recipesOf(layout))
        if (p.position == n)
            return p.recipe;
    return Recipe{};
}

QString compose(const SharedRecord& m, int n, const Recipe& r)
{
    const QString& pb = m.parabreak;
    // n indexes the record's position arrays (yourletter), while k indexes the bank arrays (qtext,
    // choices, explain).
    const int k = num(m.askedindex[n]);
    QString t;
    // The order is fixed: lead passage and its breaks, header, middle passage, breaks, stem,
    // second stem, choices, explanation. With the default Recipe, position 5 begins "Question # 5,
    // your answer = " followed by its letter and one parabreak.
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
    // Each choice, and the explanation after them, is preceded by two breaks.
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
    // Only the clamped position's index is tested here.
    if (num(m.askedindex[std::clamp(n, 0, bounds::positions)]) <= 0) {
        // Never asked: no question to show, and no passage or figure of another one.
        m.parabreak = crlf;
        v.text = QStringLiteral("Question %1 was never asked: the section ended before it.").arg(n) + crlf;
        v.rectangleFigure = v.circleFigure = v.picture = false;
        return v;
    }
    // compose reads whatever parabreak the record holds before it is set to CR LF on the next
    // line.
    v.text = compose(m, n, recipeFor(n, profileOf(m.testkind).explanations));
    m.parabreak = crlf;
    const ExplanationFigures figures = explanationFigures(m.testkind, m.testnumber, n);
    // Position 2 always shows both shape areas. When the test has a figure there, the box takes
    // its fixed top and height, and the circle shows only if that figure has one.
    if (n == 2) {
        v.rectangleFigure = true;
        v.circleFigure = true;
        v.picture = false;
        if (figures.any()) {
            v.boxTop = 1740;
            v.boxHeight = 5115;
            v.circleFigure = figures.circle;
        }
        return v;
    }
    // Every other position hides both shapes. Position 9 also shows the picture area, and shows
    // the rectangle only when the test has one.
    v.rectangleFigure = false;
    v.circleFigure = false;
    if (n == 9) {
        v.picture = true;
        v.rectangleFigure = figures.rectangle;
        if (figures.any()) {
            v.boxTop = 1740;
            v.boxHeight = 5115;
        }
    }
    return v;
}

ExplanationFigures explanationFigures(int testkind, int testnumber, int position)
{
    ExplanationFigures f;
    // Only kinds with mathLayout have figures. Position 2 has a rectangle in tests 1 and 2 and
    // also a circle in test 1; position 9 has a rectangle in test 2 and a picture in test 1.
    // Everything else returns the all-false default.
    if (!profileOf(testkind).mathLayout)
        return f;
    if (position == 2 && (testnumber == 1 || testnumber == 2)) {
        f.rectangle = true;
        f.circle = testnumber == 1;
    } else if (position == 9 && testnumber == 2) {
        f.rectangle = true;  // the rectangle its stem speaks of, as the test screen shows it
    } else if (position == 9 && testnumber == 1) {
        f.picture = true;
    }
    return f;
}

QString sectionHeading(const SharedRecord& m, const QString& date)
{
    SharedRecord scored = m;  // scored as the page scores it, whatever the record holds now
    const AnswerPage page = buildAnswerPage(scored);
    // The percentile is read at the copy's sectscore, which buildAnswerPage has just set.
    return QStringLiteral("Section: %1   Test: %2   Date: %3   Score: %4   Percentile: %5%")
        .arg(sectionTitle(m.testkind))
        .arg(m.testnumber)
        .arg(date)
        .arg(page.shownScore)
        .arg(scored.percentile[scored.sectscore]);
}

namespace {

// Divides the twip sizes below into pixels.
constexpr int twipsPerPixel = 15;

// One question of the review sheet, as both its forms print it.
struct ReviewEntry {
    int position = 0;
    QString passage;  // its group's passage, before the group's first question
    const QString* stem = nullptr;
    const QString* stem2 = nullptr;
    QStringList choices;  // "A) ..." for each choice the question has
    bool answered = false;  // confirmed before the section ended
    QString yours, right;
    bool wrong = false;  // answered, and not the right answer
    QString time;        // "1:05 (1.4 times of the time allotted)"
    const QString* explanation = nullptr;
};

std::vector<ReviewEntry> reviewEntries(const SharedRecord& m)
{
    // Entries point into the record's strings, so the record must outlive them.
    std::vector<ReviewEntry> entries;
    int lastGroup = 0;
    const int positions = std::min(m.qcount, bounds::results);
    for (int i = 1; i <= positions; ++i) {
        const int index = num(m.askedindex[i]);
        // The loop stops at the first unasked position, so the sheet lists only the asked run of
        // positions from the start.
        if (index <= 0 || index > bounds::bank)
            break;  // the section ended before this question
        ReviewEntry e;
        e.position = i;
        const int group = passageGroup(m.testkind, i);
        // A passage is attached only when the group changes, so it prints once, before the first
        // question of its group. Group 0 means no passage.
        if (group != 0 && group != lastGroup && group <= bounds::passages && !m.passage[group].isEmpty())
            e.passage = m.passage[group];
        lastGroup = group;
        e.stem = &m.qtext[index];
        e.stem2 = &m.qtext2[index];
        const QString* choices[] = {&m.choicea[index], &m.choiceb[index], &m.choicec[index], &m.choiced[index],
                                    &m.choicee[index]};
        // Empty choices are dropped, so a question with four choices lists A to D.
        for (int c = 0; c < 5; ++c)
            if (!choices[c]->isEmpty())
                e.choices << QStringLiteral("%1) ").arg(QChar('A' + c)) + *choices[c];
        e.right = answerLetter(m.rightans[index]);
        // The optional tests check that both time parts are present, not that they are nonzero, so
        // 0 minutes still counts as timed.
        e.answered = i < m.qnum && m.tminutes[i] && m.tseconds[i];
        if (e.answered) {
            e.yours = answerLetter(num(m.yourans[i]));
            // An answered but blank answer gives an empty letter, which differs from the right
            // letter and so counts as wrong.
            e.wrong = e.yours != e.right;
            // Seconds are padded to two digits, so 1 minute 5 seconds shows "1:05". The ratio
            // prints with up to 15 significant digits.
            e.time = QStringLiteral("%1:%2 (%3 of the time allotted)")
                         .arg(*m.tminutes[i])
                         .arg(*m.tseconds[i], 2, 10, QLatin1Char('0'))
                         .arg(QString::number(num(m.tpratio[i]), 'g', 15) + QStringLiteral(" times"));
        }
        e.explanation = &m.explain[index];
        entries.push_back(std::move(e));
    }
    return entries;
}

QString sheetTitle(const SharedRecord& m)
{
    // An empty section name falls back to "Section".
    const QString title = m.sectname.isEmpty() ? QStringLiteral("Section") : m.sectname;
    return QStringLiteral("%1: every question asked, with its explanation").arg(title);
}

QString answerLine(const ReviewEntry& e)
{
    // An unanswered entry shows only the right answer.
    if (!e.answered)
        return QStringLiteral("Not answered: the section ended on this question.   Right answer: %1").arg(e.right);
    return QStringLiteral("Your answer: %1%2   Right answer: %3   Time: %4")
        .arg(e.yours.isEmpty() ? QStringLiteral("none") : e.yours,
             e.wrong ? QStringLiteral(", wrong") : QStringLiteral(", right"), e.right, e.time);
}

}  // namespace

// Plain text with CR LF breaks: for each entry, its passage, question, stem lines, choices, answer
// line and explanation. The stored texts go in unchanged.
QString reviewSheet(const SharedRecord& m)
{
    QString t = sheetTitle(m) + crlf2;
    for (const ReviewEntry& e : reviewEntries(m)) {
        if (!e.passage.isEmpty())
            t += QStringLiteral("Passage") + crlf + e.passage + crlf2;
        t += QStringLiteral("Question %1").arg(e.position) + crlf + *e.stem + crlf;
        if (!e.stem2->isEmpty())
            t += *e.stem2 + crlf;
        for (const QString& choice : e.choices)
            t += choice + crlf;
        t += answerLine(e);
        t += crlf + QStringLiteral("Explanation: ") + *e.explanation + crlf2;
    }
    return t;
}

QString reviewSheetHtml(const SharedRecord& m, const QString& date, std::vector<DocumentFigure>* figures)
{
    // Scores a copy, as sectionHeading does, so that the summary table shows the page's score and
    // percentile.
    SharedRecord scored = m;
    const AnswerPage page = buildAnswerPage(scored);
    const std::vector<ReviewEntry> entries = reviewEntries(m);
    // Counts only answered, wrong entries, while Right comes from the page's group counters, so
    // Right and Wrong need not add up to qcount.
    const int wrong = int(std::count_if(entries.begin(), entries.end(), [](const ReviewEntry& e) { return e.wrong; }));
    // The mark of a wrong answer: a word as well as a colour, so that it shows in black and white.
    const QString mark = QStringLiteral("<span style='color:#c00000; font-weight:bold'>&#215; Wrong</span>");
    QString h = QStringLiteral("<html><body>");
    h += QStringLiteral("<h2>%1</h2>").arg(textAsHtml(sheetTitle(m)));
    const auto cell = [](const QString& text, bool heading) {
        return QStringLiteral("<%1 align='left'>%2</%1>").arg(heading ? QStringLiteral("th") : QStringLiteral("td"),
                                                              text.toHtmlEscaped());
    };
    h += QStringLiteral("<table border='1' cellspacing='0' cellpadding='4'><tr>");
    for (const char* heading : {"Section", "Test", "Date", "Score", "Percentile", "Right", "Wrong"})
        h += cell(QString::fromLatin1(heading), true);
    h += QStringLiteral("</tr><tr>");
    h += cell(sectionTitle(m.testkind), false) + cell(QString::number(m.testnumber), false) + cell(date, false) +
         cell(QString::number(page.shownScore), false) +
         cell(QStringLiteral("%1%").arg(scored.percentile[scored.sectscore]), false) +
         cell(QStringLiteral("%1 of %2").arg(page.correct).arg(m.qcount), false) + cell(QString::number(wrong), false);
    h += QStringLiteral("</tr></table>");
    if (wrong > 0)
        h += QStringLiteral("<p>The questions you answered wrongly are marked %1.</p>").arg(mark);
    for (const ReviewEntry& e : entries) {
        if (!e.passage.isEmpty())
            h += QStringLiteral("<h3>Passage</h3><p>%1</p>").arg(textAsHtml(e.passage));
        h += QStringLiteral("<h3>Question %1%2</h3>")
                 .arg(e.position)
                 .arg(e.wrong ? QStringLiteral(" &nbsp; ") + mark : QString());
        // The figure stands where the answer page shows it, above the question, twice its
        // designed size.
        const ExplanationFigures f = explanationFigures(m.testkind, m.testnumber, e.position);
        // With a null figures pointer, the img tag is left out too, so no image refers to a figure
        // that was never handed back.
        if (f.any() && figures) {
            DocumentFigure figure;
            // The img src below is this name, which ties the tag to the DocumentFigure pushed at
            // the end.
            figure.name = QStringLiteral("figure-%1").arg(e.position);
            if (f.picture) {
                figure.source = figureResource(m.testkind, m.testnumber);
                // Doubled, then divided by 15 with QSize rounding: (4590, 2430) / 15 gives 306 ×
                // 162 pixels.
                figure.size = QSize(2295, 1215) * 2 / twipsPerPixel;
            } else {
                figure.svg = shapesSvg(f.circle);
                // (1742, 1862) / 15 rounds to 116 × 124 pixels.
                figure.size = QSize(871, 931) * 2 / twipsPerPixel;
            }
            h += QStringLiteral("<p align='center'><img src='%1' width='%2' height='%3'></p>")
                     .arg(figure.name)
                     .arg(figure.size.width())
                     .arg(figure.size.height());
            figures->push_back(figure);
        }
        h += QStringLiteral("<p>%1</p>").arg(textAsHtml(*e.stem));
        if (!e.stem2->isEmpty())
            h += QStringLiteral("<p>%1</p>").arg(textAsHtml(*e.stem2));
        QStringList choices;
        for (const QString& choice : e.choices)
            choices << textAsHtml(choice);
        h += QStringLiteral("<p>%1</p>").arg(choices.join(QStringLiteral("<br>")));
        // A wrong entry's answer line is bold, in addition to the mark in its heading.
        h += QStringLiteral("<p>%1%2%3</p>")
                 .arg(e.wrong ? QStringLiteral("<b>") : QString(), textAsHtml(answerLine(e)),
                      e.wrong ? QStringLiteral("</b>") : QString());
        h += QStringLiteral("<p>Explanation: %1</p>").arg(textAsHtml(*e.explanation));
    }
    h += QStringLiteral("</body></html>");
    return h;
}

