#pragma once
// The five test kinds, their pace schedules for the Test Velomark and the per-position step
// weights by which the ability score moves.

#include <QString>

#include <span>

struct SharedRecord;

enum class TestKind : int { GmatQuant = 0, GmatVerbal = 1, GreMath = 2, GreVerbal = 3, GreAnalytical = 4 };
enum class SkillLevel : int { Low = 0, Medium = 1, High = 2 };

inline bool isGmat(int testkind) { return testkind < 2; }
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
