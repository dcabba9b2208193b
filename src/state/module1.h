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
inline T num(const std::optional<T>& v) { return v.value_or(T{}); }

struct Module1 {
    // --- Build configuration, written once at start-up -------------------------------------
    int testkind = 0;     // 0 GMAT Quant, 1 GMAT Verbal, 2 GRE Math, 3 GRE Verbal, 4 GRE Analytical
    int testnumber = 0;   // which test of the series; 1 is the free first test
    int showbuy = 0;      // 1 only for the free first GMAT Quantitative test
    int offermore = 0;    // Quit on the answer page offers the maker's web page
    int allowprint = 0;   // the answer page shows its print buttons
    double screenwidth = 0;  // whole screen width in twips, read once

    // --- Text separators ----------------------------------------------------------------
    QString newline;    // CR LF
    QString parabreak;  // CR LF CR LF or CR LF, depending on the screen

    // --- Section parameters (applying a skill level) ------------------------------------
    QString sectname;
    int qcount = 0;
    int sectionsecs = 0;  // section length in seconds minus one
    Table<int, bounds::pace> paceschedule{};
    Table<double, bounds::steps> stepweight{};

    // --- Runner state ----------------------------------------------------------------------
    int running = 0;
    int qnum = 0;
    int nextpresses = 0;
    double ability = 0;
    int bankoffset = 0;
    int pacenum = 0;
    int hidecount = 0;

    // --- Clock internals (seconds on the seam's monotonic clock) ---------------------------
    double starttime = 0;  // 0 until the first running tick takes it
    double pausestart = 0;
    double dayoffset = 0;  // kept for the record's shape; a monotonic clock never needs it
    double elapsed = 0;
    int secsleft = 0;
    int minsleft = 0;
    int secspart = 0;
    int pacetenths = 0;

    // --- Per-position results (index = position, from 1) ----------------------------------
    Table<std::optional<int>, bounds::positions> yourans{};
    Table<std::optional<int>, bounds::positions> askedindex{};
    Table<std::optional<int>, bounds::results> answerstamp{};
    Table<std::optional<int>, bounds::results> qseconds{};
    Table<std::optional<int>, bounds::results> tminutes{};
    Table<std::optional<int>, bounds::results> tseconds{};
    Table<std::optional<double>, bounds::results> tpratio{};

    // --- Answer page values ----------------------------------------------------------------
    Table<QString, bounds::results> yourletter{};
    Table<QString, bounds::results> rightletter{};
    int rightgroup1 = 0;
    int rightgroup2 = 0;
    int rightgroup3 = 0;
    int sectscore = 0;
    Table<int, bounds::percentiles> percentile{};
    int helpshown = 0;
    int testsaved = 0;
    QString printtext;

    // --- Question bank (index = tier offset + position) -------------------------------------
    Table<QString, bounds::bank> qtext{};
    Table<QString, bounds::bank> choicea{};
    Table<QString, bounds::bank> choiceb{};
    Table<QString, bounds::bank> choicec{};
    Table<QString, bounds::bank> choiced{};
    Table<QString, bounds::bank> choicee{};
    Table<int, bounds::bank> rightans{};
    Table<QString, bounds::bank> explain{};
    Table<QString, bounds::passages> passage{};
};

// The two separators texts are composed with.
inline const QString crlf = QStringLiteral("\r\n");
inline const QString crlf2 = QStringLiteral("\r\n\r\n");
