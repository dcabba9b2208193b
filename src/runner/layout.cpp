/*
 * Computes the test screen's QuestionLayout from the record. loadTestScreen sets the fonts, figure
 * and paragraph separator once. Each display pass then sets the comparison boxes, places the
 * controls by a math or a reading path, and fills the texts from bank item bankoffset + position.
 * The reading path copies rectangles from one of three ReadingLayout sets, chosen by passage group
 * and width. The math path places circles and answers itself, except at positions 2 and 9, which
 * keep the earlier placing. itemLayout replays the display pass from the loaded layout, so one
 * item can be shown on its own.
 */
#include "layout.h"

#include "bank/figure.h"
#include "state/numtext.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QStringList>

namespace {

// The reading kinds' layouts differ only in these numbers.
struct ReadingLayout {
    TwipsRect question;
    double circleLeft, boxLeft, boxWidth;
};
// A question in a passage group: the question, circles and answers start at 4450 instead of near
// 1000, leaving the left side to the passage.
constexpr ReadingLayout groupLayout{{4450, 450, 4900, 2300}, 4450, 4810, 4500};
constexpr ReadingLayout narrowLayout{{980, 450, 7485, 2235}, 980, 1300, 8000};
constexpr ReadingLayout wideLayout{{1080, 480, 7485, 2230}, 1080, 1400, 8000};

// Left edges of the five buttons, in button order, for narrow and wide screens. Both sets step
// 1440 twips apart.
constexpr std::array<double, 5> narrowButtons{1180, 2620, 4060, 5500, 6940};
constexpr std::array<double, 5> wideButtons{2380, 3820, 5260, 6700, 8140};

// Sets only the question box and the left edge and width of the circles and answer boxes. Tops,
// heights and circle widths keep what s already held.
void apply(QuestionLayout& s, const ReadingLayout& l)
{
    s.question = l.question;
    for (int c = 0; c < 5; ++c) {
        s.circles[c].left = l.circleLeft;
        s.answers[c].left = l.boxLeft;
        s.answers[c].width = l.boxWidth;
    }
}

QString groupHeading(const PassageGroup& g)
{
    return QStringLiteral("Questions %1 - %2").arg(g.first).arg(g.last);
}

// In a passage group, the passage box shows the group's passage, keyed by the group's first
// position, with an optional heading. Otherwise the box is hidden but still gets passage[2].
void layoutReading(const SharedRecord& m, int position, QuestionLayout& s, bool narrow)
{
    const KindProfile& kind = profileOf(m.testkind);
    if (const PassageGroup* g = kind.groupAt(position)) {
        QString heading;
        if (kind.groupHeading == GroupHeading::AboveWithBlankLine)
            heading = groupHeading(*g) + m.parabreak + m.parabreak;
        else if (kind.groupHeading == GroupHeading::FirstGroupWhenNarrow && narrow && g->first == 2)
            heading = groupHeading(*g) + m.parabreak;
        s.passageVisible = true;
        s.passage = heading + m.passage[g->first];
        ReadingLayout l = groupLayout;
        // l is a copy, so overriding the width for wide screens leaves groupLayout untouched for
        // the next call.
        if (kind.wideGroupQuestionWidth > 0 && !narrow)
            l.question.width = kind.wideGroupQuestionWidth;
        apply(s, l);
    } else {
        s.passageVisible = false;
        s.passage = m.passage[2];
        // A kind with narrowPlacesOnWide takes the narrow places even on a wide screen. The
        // buttons below still follow the true width.
        apply(s, narrow || kind.narrowPlacesOnWide ? narrowLayout : wideLayout);
    }
    s.buttonLeft = narrow ? narrowButtons : wideButtons;
}

void layoutMath(const SharedRecord& m, int position, int bankoffset, QuestionLayout& s, bool narrow)
{
    const int q = position;
    if (q == 2 || q == 9) {
        // These positions carry figures; they keep the previous layout but for these settings.
        s.passageVisible = false;
        // The question goes below a figure the position shows: test 2's rectangle stands at 9 as
        // at 2, and an opaque question box over it would hide the figure its stem speaks of.
        const bool tall = m.testnumber == 1 || m.testnumber == 2;
        // Tests 1 and 2 put the question at top 1400 with height 1300, below their figure. Test 5
        // gets 600 and 2100. Other test numbers keep the previous top and height.
        if (m.testnumber == 1 || m.testnumber == 2 || m.testnumber == 5) {
            s.question.top = tall ? 1400 : 600;
            s.question.height = tall ? 1300 : 2100;
        }
        const quint32 green = 0x00C0FFC0;
        // At position 2 of test 1, both figures show. A shapeFills entry whose width flag matches
        // and whose tier offset equals bankoffset turns the rectangle green, and the circle too
        // when circleToo is set. For example, with qcount 10, tier 1 matches bankoffset 10.
        if (q == 2 && m.testnumber == 1) {
            s.rectangleFigureVisible = s.circleFigureVisible = true;
            for (const ShapeFill& f : profileOf(m.testkind).shapeFills)
                if (f.narrow == narrow && bankoffset == f.tier * m.qcount) {
                    s.rectangleFigureFill = green;
                    if (f.circleToo)
                        s.circleFigureFill = green;
                }
        } else if (m.testnumber == 2) {
            s.rectangleFigureVisible = true;
        } else if (m.testnumber == 5) {
            s.circleFigureVisible = false;
        } else if (q == 9 && m.testnumber == 1) {
            // At position 9 of test 1, the picture shows. The figures are switched on only on a
            // narrow screen; otherwise they keep what the previous position left.
            s.pictureVisible = true;
            if (narrow)
                s.rectangleFigureVisible = s.circleFigureVisible = true;
        }
        // Returning here skips the placing below, so circles, answers and buttons stay as the
        // previous position left them. itemLayout displays position - 1 first to reproduce this.
        return;
    }
    s.pictureVisible = s.rectangleFigureVisible = s.circleFigureVisible = false;
    // On a wide screen, passageVisible keeps its earlier value.
    if (narrow)
        s.passageVisible = false;
    s.passage = m.passage[2];
    // Wide screens move the question box right to 2280. A narrow screen also gives the second
    // question box the same rectangle.
    s.question = {narrow ? 1100.0 : 2280.0, 600, 7100, 2100};
    if (narrow)
        s.secondQuestion = {1100, 600, 7100, 2100};
    constexpr double tops[5] = {2780, 3400, 4000, 4600, 5200};
    for (int c = 0; c < 5; ++c) {
        s.circles[c].left = narrow ? 1300 : 2500;
        s.circles[c].top = tops[c];
        s.answers[c].left = narrow ? 1640 : 2840;
        s.answers[c].width = !narrow && c == 2 ? 7500 : 7000;
        s.answers[c].top = tops[c];
    }
    s.buttonLeft = narrow ? narrowButtons : wideButtons;
}

}  // namespace

int passageGroup(int testkind, int position)
{
    const PassageGroup* g = profileOf(testkind).groupAt(position);
    return g ? g->first : 0;
}

// Splits on LF only; trimmed() removes a CR left by CR LF. Lines with neither label are ignored, a
// repeated label keeps its last value, and a missing label leaves its column empty.
Comparison comparisonOf(const QString& columns)
{
    Comparison c;
    for (const QString& line : columns.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // Takes the text past the label and trims it: "  Column A: 3x " gives "3x".
        const auto after = [&t](const char* label) { return t.mid(int(qstrlen(label))).trimmed(); };
        if (t.startsWith(QLatin1String("Column A:")))
            c.columnA = after("Column A:");
        else if (t.startsWith(QLatin1String("Column B:")))
            c.columnB = after("Column B:");
    }
    return c;
}

void loadTestScreen(SharedRecord& m, QuestionLayout& s)
{
    s.figure = figureResource(m.testkind, m.testnumber);
    // Reading kinds part paragraphs with CR LF and use 8-point answers. The narrow branch below
    // runs afterwards, so a narrow screen lowers answers to 6 points and drops bold in every kind.
    if (profileOf(m.testkind).readingKind()) {
        m.parabreak = crlf;
        s.answerPoints = 8;
    }
    if (m.screenwidth >= narrowBelowTwips) {
        s.figureLeft = 5140;
    } else {
        s.answersBold = false;
        s.questionBold = false;
        s.answerPoints = 6;
    }
}

namespace {

// The display step for the question at `position` of the tier at `bankoffset`.
void display(const SharedRecord& m, int position, int bankoffset, QuestionLayout& s)
{
    // The bank item read: for example, bankoffset 20 and position 3 read item 23.
    const int i = bankoffset + position;
    const bool narrow = m.screenwidth < narrowBelowTwips;
    const KindProfile& kind = profileOf(m.testkind);
    // Only kinds with comparisonEvery > 0 touch these boxes. At a comparison position, the second
    // box, with its two columns taken from qtext2, replaces the question box, and circle E is
    // hidden.
    if (kind.comparisonEvery > 0) {
        const bool second = kind.comparisonAt(position);
        s.secondQuestionVisible = second;
        s.circleEVisible = !second;
        // The question box lies beneath the second one and holds the same stem: hidden, a screen
        // reader does not read it twice.
        s.questionVisible = !second;
        if (second) {
            s.secondQuestionText = m.qtext[i];
            const Comparison c = comparisonOf(m.qtext2[i]);
            s.columnA = c.columnA;
            s.columnB = c.columnB;
        }
    }
    if (kind.mathLayout)
        layoutMath(m, position, bankoffset, s, narrow);
    else
        layoutReading(m, position, s, narrow);

    s.sectionName = m.sectname;
    s.questionNumber = QStringLiteral("Question") + str(position) + QStringLiteral(" of ") + str(m.qcount);
    s.questionText = m.qtext[i];
    s.answerTexts = {m.choicea[i], m.choiceb[i], m.choicec[i], m.choiced[i], m.choicee[i]};
}

}  // namespace

void displayQuestion(const SharedRecord& m, QuestionLayout& s)
{
    display(m, m.qnum, m.bankoffset, s);
}

int positionOf(int index, int qcount)
{
    // Maps a bank index into 1..qcount. With qcount 10, index 23 gives 22 % 10 + 1 = 3, and index
    // 20 gives 10. An index of 0 or a qcount of 0 returns the index unchanged.
    return qcount > 0 && index > 0 ? (index - 1) % qcount + 1 : index;
}

QuestionLayout itemLayout(const SharedRecord& m, const QuestionLayout& loaded, int index)
{
    // Starting from the loaded layout, not the current screen, makes the result independent of
    // what was shown before. At math positions 2 and 9, the previous position is displayed first
    // so its placing carries over as it does live.
    QuestionLayout s = loaded;
    const int position = positionOf(index, m.qcount), bankoffset = index - position;
    // The math positions with figures keep the layout of the question before them.
    if (profileOf(m.testkind).mathLayout && (position == 2 || position == 9))
        display(m, position - 1, bankoffset, s);
    display(m, position, bankoffset, s);
    return s;
}
