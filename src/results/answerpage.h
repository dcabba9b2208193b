#pragma once
// The answer page's numbers and texts: letters, the time text of each row, which answers are
// wrong, the right answers by group, the section score, its percentile and the score text.

#include <QString>

#include <array>
#include <optional>

struct SharedRecord;

inline constexpr int pageRows = 41;

struct PageRow {
    bool shown = false;
    QString yours;       // the answer given, as a letter
    QString right;       // the right answer, as a letter
    QString time;        // time taken and its ratio to the pace
    bool wrong = false;  // the answer shows in red
    bool slow = false;   // more than twice the allotted time: the time shows in blue
};

struct AnswerPage {
    std::array<PageRow, pageRows + 1> rows;  // index = position, from 1
    int correct = 0;
    int shownScore = 0;   // sectscore, or 200 + 10 x sectscore for the GRE kinds
    QString scoreText;    // the score box
    QString groupText;    // right answers by group, shown for GMAT Verbal only
};

// "A" to "E" for 1 to 5; anything else (an empty answer, bank index 0) gives the empty text.
QString answerLetter(int value);

// "2:05   1.3": minutes, colon, seconds (a 0 before seconds below 10), three blanks, ratio.
QString timeText(const std::optional<int>& minutes, const std::optional<int>& seconds,
                 const std::optional<double>& ratio);

// The section score as the page shows it: 200 + 10 x sectscore for the GRE kinds.
int shownScore(int testkind, int sectscore);

// How many rows each kind shows: its question count.
int rowsShown(int testkind);

// The group (1, 2 or 3) whose right-answer counter a position adds to.
int answerGroup(int position);

// The section score from the ability, the answers confirmed and the right answers.
int sectionScore(int testkind, double ability, int qcount, int qnum, int correct);

// Percentiles by section score 1..60; GRE Math has its own column.
int percentileOf(int testkind, int sectscore);

// Builds the page from the record as the answer page's Load does, writing the letters, the
// counters, the score and the percentile table into the record.
AnswerPage buildAnswerPage(SharedRecord& m);

// What the page says of the time allowed when it was not the standard: "Time allowed: double
// time (60 minutes)"; nothing for standard time.
QString timeAllowedText(const SharedRecord& m);

// The page's help text, as shown at load and as shown again by "How to use this page".
enum class HelpVariant { Load, Button };
QString answerPageHelp(const SharedRecord& m, HelpVariant variant);
