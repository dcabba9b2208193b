#pragma once
// The test screen's layout: where the question, the answer circles and boxes, the passage box
// and the buttons stand for each test kind, position, test number and screen width, and what
// they show. The state here is what the screen's controls hold; the display step changes only
// what a rule names, so everything else keeps its design value or the value of an earlier tick.

#include <QString>

#include <array>

struct SharedRecord;

struct TwipsRect {
    double left, top, width, height;
    bool operator==(const TwipsRect&) const = default;
};

struct QuestionLayout {
    // Places in twips.
    TwipsRect question{1800, 1560, 8205, 975};
    TwipsRect secondQuestion{1920, 600, 7695, 1815};
    std::array<TwipsRect, 5> circles{{{1200, 2900, 255, 255},
                                      {1200, 3500, 255, 255},
                                      {1200, 4100, 255, 255},
                                      {1200, 4700, 255, 255},
                                      {1200, 5300, 255, 255}}};
    std::array<TwipsRect, 5> answers{{{1560, 2880, 8775, 600},
                                      {1560, 3480, 8775, 600},
                                      {1560, 4080, 8775, 600},
                                      {1560, 4680, 8775, 600},
                                      {1320, 5280, 9015, 840}}};
    // Next Question, Pause, Quit, End Section, Help.
    std::array<double, 5> buttonLeft{2040, 3480, 4920, 6360, 7800};
    double figureLeft = 4140;  // the rectangle and circle figures

    // Visibility.
    bool questionVisible = true;  // false where the second question box lies over it
    bool passageVisible = false;
    bool secondQuestionVisible = false;
    bool circleEVisible = true;
    bool rectangleFigureVisible = false;
    bool circleFigureVisible = false;
    bool pictureVisible = false;
    quint32 rectangleFigureFill = 0x00FF8080;
    quint32 circleFigureFill = 0x00FF8080;

    // Fonts set at load.
    double answerPoints = 8.25;
    bool answersBold = true;
    bool questionBold = true;

    // Texts.
    QString passage;
    QString secondQuestionText;
    QString columnA, columnB;  // a comparison's two quantities, shown as two columns of the second box
    QString figure;            // the picture's resource (the picture box shows it where visible)
    QString sectionName = QStringLiteral("Section name");
    QString questionNumber = QStringLiteral("Question#");
    QString questionText;
    std::array<QString, 5> answerTexts;
};

inline constexpr double narrowBelowTwips = 12000;

// A quantitative comparison's two quantities, from its "Column A: ..." and "Column B: ..." lines
// (CR LF or LF between them); the label and its blanks taken off.
struct Comparison {
    QString columnA, columnB;
};
Comparison comparisonOf(const QString& columns);

// The test screen's Load: the paragraph separator and the fonts and shapes by kind and width.
void loadTestScreen(SharedRecord& m, QuestionLayout& s);

// The display step of a running tick: lays out and fills in the current question.
void displayQuestion(const SharedRecord& m, QuestionLayout& s);

// The position bank item `index` is asked at in a section: its tier's offset taken away.
int positionOf(int index, int qcount);

// Bank item `index` on its own, as the test screen shows it at its position in its tier, whatever
// was shown before: from `loaded`, the layout the test screen's Load leaves.
QuestionLayout itemLayout(const SharedRecord& m, const QuestionLayout& loaded, int index);

// The first position of the passage group a position belongs to, or 0.
int passageGroup(int testkind, int position);
