#pragma once
// The record every screen shares. Screens never pass arguments to each other: a handler writes
// here, hides its screen and shows the next one, whose handlers read it. One instance exists per
// run, owned by the application and handed to screens and logic by reference.
//
// Empty values: every variable starts empty. Where the program shows a difference between empty
// and 0 (the saved-test file, time texts, unanswered positions) the field is a std::optional;
// elsewhere empty and 0 behave alike and a plain value that starts at 0 or "" stands for it.

#include <QString>

#include <array>
#include <optional>

// Bounds of the fixed-size tables (indices run from 0 up to and including the bound).
namespace bounds {
inline constexpr int positions = 200;    // yourans, askedindex
inline constexpr int results = 60;       // answerstamp .. tpratio, yourletter, rightletter
inline constexpr int pace = 41;          // paceschedule
inline constexpr int steps = 42;         // stepweight
inline constexpr int percentiles = 100;  // percentile
inline constexpr int bank = 200;         // qtext .. explain
inline constexpr int passages = 100;     // passage
}  // namespace bounds

template <typename T, int Bound>
using Table = std::array<T, Bound + 1>;

// A value that may be empty; empty reads as 0 in arithmetic and comparisons.
template <typename T>
inline T num(const std::optional<T>& v)
{
    return v.value_or(T{});
}

struct SharedRecord {
    // --- Build configuration, written once at start-up -------------------------------------
    int testkind = 0;        // 0 GMAT Quant, 1 GMAT Verbal, 2 GRE Math, 3 GRE Verbal, 4 GRE Analytical
    int testnumber = 0;      // which test of the series; 1 is the free first test
    int showbuy = 0;         // 1 only for the free first GMAT Quantitative test
    int offermore = 0;       // Quit on the answer page offers the maker's web page
    int allowprint = 0;      // the answer page shows its print buttons
    double screenwidth = 0;  // whole screen width in twips, read once

    // --- Text separators ----------------------------------------------------------------
    QString newline;    // CR LF
    QString parabreak;  // CR LF CR LF or CR LF, depending on the screen

    // --- Section parameters (applying a skill level) ------------------------------------
    QString sectname;                           // section name, e.g. "GRE-Verbal"
    int qcount = 0;                             // questions in the section
    int skilllevel = 1;                         // the level applied last: 0 Low, 1 Medium, 2 High
    int timepercent = 100;                      // time allowed, % of standard: 100, 150 or 200
    int sectionsecs = 0;                        // section length in seconds minus one
    Table<double, bounds::pace> paceschedule{};  // entry k: elapsed seconds by which question k should be done
    Table<double, bounds::steps> stepweight{};  // entry k: how far ability moves when position k is reached

    // --- Runner state ----------------------------------------------------------------------
    int running = 0;      // 1 while the section clock runs: started, not ended, nothing holds it
    int qnum = 0;         // position of the current question, from 1; qnum - 1 were answered
    int nextpresses = 0;  // presses of Next Question since the answer was chosen or confirmed (0 or 1)
    double ability = 0;   // running ability score: picks the tier, yields the section score
    int bankoffset = 0;   // bank offset of the current difficulty tier
    int pacenum = 0;      // the question number the pace indicator shows
    int hidecount = 0;    // 1 while Hide Time hides the clock
    int clockholds = 0;   // why the clock stands: a set of ClockHold bits (Pause, Help)

    // --- Clock internals (seconds on the seam's monotonic clock) ---------------------------
    double starttime = 0;   // taken by the first running tick; any value, 0 and below included
    int clockstarted = 0;   // 1 once starttime is set: a monotonic clock may read 0 or less then
    double pausestart = 0;  // clock reading when the clock last stopped for Pause or Help
    double dayoffset = 0;   // kept for the record's shape; a monotonic clock never needs it
    double elapsed = 0;     // seconds elapsed in the section
    int secsleft = 0;       // whole seconds left
    int minsleft = 0;       // whole minutes of secsleft
    int secspart = 0;       // secsleft - 60 x minsleft
    int pacetenths = 0;     // tenths of the way through the current pace step

    // --- Per-position results (index = position, from 1) ----------------------------------
    Table<std::optional<int>, bounds::positions> yourans{};     // the answer chosen, 1..5 for A..E
    Table<std::optional<int>, bounds::positions> askedindex{};  // bank index of the question asked
    Table<std::optional<int>, bounds::results> answerstamp{};   // whole seconds elapsed at the confirm
    Table<std::optional<int>, bounds::results> qseconds{};      // whole seconds spent on the question
    Table<std::optional<int>, bounds::results> tminutes{};      // whole minutes of qseconds
    Table<std::optional<int>, bounds::results> tseconds{};      // seconds remainder of qseconds
    Table<std::optional<double>, bounds::results> tpratio{};    // time used over time allotted, in whole tenths

    // --- Answer page values ----------------------------------------------------------------
    Table<QString, bounds::results> yourletter{};   // the answer given, as a letter
    Table<QString, bounds::results> rightletter{};  // the right answer, as a letter
    int rightgroup1 = 0;                            // right answers in question groups 1, 2 and 3
    int rightgroup2 = 0;
    int rightgroup3 = 0;
    int sectscore = 0;                             // the section score, 1..60
    Table<int, bounds::percentiles> percentile{};  // percentiles by section score
    int helpshown = 0;                             // the answer page shows its help text
    int testsaved = 0;                             // Save Test wrote the saved-test file
    QString printtext;                             // the text handed from the answer page to the print screen

    // --- Question bank (index = tier offset + position) -------------------------------------
    Table<QString, bounds::bank> qtext{};    // question stems
    Table<QString, bounds::bank> qtext2{};   // a comparison's quantities: "Column A: ..." CR LF "Column B: ..."
    Table<QString, bounds::bank> choicea{};  // answer choices A to E
    Table<QString, bounds::bank> choiceb{};
    Table<QString, bounds::bank> choicec{};
    Table<QString, bounds::bank> choiced{};
    Table<QString, bounds::bank> choicee{};
    Table<int, bounds::bank> rightans{};         // the right answer, 1..5 for A..E
    Table<QString, bounds::bank> explain{};      // explanations
    Table<int, bounds::bank> difficulty{};       // each item's rated difficulty, 1..5; 0 unrated
    Table<QString, bounds::passages> passage{};  // reading passages, by the first position of their group
};

// The two separators texts are composed with.
inline const QString crlf = QStringLiteral("\r\n");
inline const QString crlf2 = QStringLiteral("\r\n\r\n");
