#pragma once
// The five test kinds, their pace schedules for the Test Velomark and the per-position step
// weights by which the ability score moves.

#include <QString>

#include <array>
#include <span>

struct SharedRecord;

enum class TestKind : int { GmatQuant = 0, GmatVerbal = 1, GreMath = 2, GreVerbal = 3, GreAnalytical = 4 };
enum class SkillLevel : int { Low = 0, Medium = 1, High = 2 };

inline bool validKind(int testkind) { return testkind >= 0 && testkind <= 4; }

// How the command line, the kept choice and the bank resources name a kind: "gre-math",
// "gre-verbal", ... ; kindOfSection gives -1 for a name that is none of them.
QString sectionOption(int testkind);
int kindOfSection(const QString& name);
// The kind as a student reads it: "GRE Math", "GRE Verbal", "GMAT Quantitative", ...
QString sectionTitle(int testkind);
// A test of the series as the chooser's button names it: "GRE Verbal 3".
QString testTitle(int testkind, int testnumber);
// The program's name for a window title: "GRE CAT Math Practice".
QString programTitle(int testkind);

struct KindParams {
    int qcount;
    int sectionsecs;                     // section length in seconds minus one
    const char* sectname[3];             // by SkillLevel
    std::span<const int> schedule[3];    // entries 0..qcount, by SkillLevel
};

// Step weights as runs of positions: {first, last, weight}.
struct StepRun {
    int first, last;
    double weight;
};

// A reading group: a passage and the positions that ask about it.
struct PassageGroup {
    int first, last;
};

enum class Exam { Gmat, Gre };

// How a reading group's heading ("Questions 2 - 4") stands above its passage.
enum class GroupHeading {
    None,
    AboveWithBlankLine,   // at every group, on every screen
    FirstGroupWhenNarrow  // at the group of position 2 only, on a narrow screen
};

// How the explanation of each position is composed (src/results/explanations.cpp holds each
// layout's table of positions).
enum class ExplanationLayout { GmatQuantitative, GmatVerbal, GreMath, GreVerbal, GreAnalytical };

// The light green the two shapes of position 2 take in one tier, on narrow or wide screens.
struct ShapeFill {
    bool narrow;
    int tier;           // 0 the lowest
    bool circleToo;     // both shapes, or the rectangle alone
};

// Everything that makes one section kind what it is: a row of the table below. Code asks its
// kind's profile instead of comparing kind numbers, which stay the data of the saved file, the
// history and the command line.
struct KindProfile {
    int testkind;
    Exam exam;
    const char* option;        // the command line's and the bank folder's name: "gre-math"
    const char* title;         // as a student reads it: "GRE Math"
    const char* programTitle;  // the windows' program name
    const char* titleHead;     // the introduction's title: head, the test number with its blank, tail
    const char* titleTail;
    KindParams params;         // questions, length, section names, pace schedules
    std::span<const StepRun> stepWeights;  // how far ability moves at each position of its tests
    bool mathLayout;           // figures at positions 2 and 9; else the reading layout
    std::span<const PassageGroup> readingGroups;
    GroupHeading groupHeading;
    double wideGroupQuestionWidth;  // a group's question box on wide screens, 0: the group layout's
    bool narrowPlacesOnWide;        // the narrow screen's places at every position, on every screen
    int comparisonEvery;            // quantitative comparisons at multiples of this position; 0: none
    std::span<const ShapeFill> shapeFills;  // test 1's shapes at position 2
    const char* figureStem;         // the pictures' resource names, "gre_math" in gre_math_1_q9.svg
    ExplanationLayout explanations;
    const std::array<int, 61>* percentiles;  // by section score 0..60
    bool firstTestIsFree;           // test 1 has four tiers, its own weights, How to buy
    bool topByRightAnswers;         // 34 to 37 right answers score 57 to 60, whatever the ability
    const char* freeTestPage;       // test 1's web page for more tests (its farewell and download)
    const char* downloadCaption;    // the answer page's download button on test 1; none when empty
    bool shortIntroText;            // the introduction starts on the short text of its family
    bool splashOffersSeries;        // its test 0, the free one, shows the series' tests on the splash
    bool groupBreakdown;            // the answer page shows right answers by group under the score
    int gridShift;                  // the tests' grid moves this kind's column this many spreads right
    // The question type at a position of a tier (0 the lowest), as Practice, the breakdown and
    // the trends name it.
    QString (*questionType)(int position, int tier);

    bool gmat() const { return exam == Exam::Gmat; }
    // GRE scores read 200 + 10 x the section score, and low scores gain 3.
    bool greScale() const { return exam == Exam::Gre; }
    bool readingKind() const { return !readingGroups.empty(); }
    const PassageGroup* groupAt(int position) const;
    bool comparisonAt(int position) const { return comparisonEvery > 0 && position % comparisonEvery == 0; }
};

// The profile of kind 0..4; any other value falls back to kind 0, as applying a level does.
const KindProfile& profileOf(int testkind);
// Every kind's profile, by kind number.
std::span<const KindProfile> kindProfiles();

// The parameters of kind 0..4. Any other value falls back to kind 0, as applying a level does.
const KindParams& kindParams(int testkind);

// Writes the section parameters, the initial adaptive state and the pace schedule of the
// record's test kind for the given level. Overwrites everything it writes, so the last level
// applied is the one in force.
void applySkillLevel(SharedRecord& m, SkillLevel level);

// The times a student may be allowed: the standard, time and a half, double time.
inline constexpr int timeAllowances[3] = {100, 150, 200};
// A section's length in whole seconds at a time allowed.
int sectionSeconds(int testkind, int timepercent);
// Whether a section of `testkind` can have been given with this level and time allowed: what a
// stored section (an attempt, a journal) must hold before it is put back. The name of the first
// value that is not, or nothing.
QString unsoundSettings(int skilllevel, int timepercent);
QString timeAllowanceName(int timepercent);  // "Standard time", "Time and a half", "Double time"

// Fills the step weights by test kind (and the free-test table when showbuy is set).
void fillStepWeights(SharedRecord& m);
