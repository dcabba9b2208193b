#pragma once
// The series' nine GRE tests as buttons: the splash's grid and the Change Test screen's. Data only,
// so that the splash, shown before the screens are loaded, takes nothing of theirs.

#include <QtGlobal>

#include <array>

// A button of the series: its caption, its designed place on the splash (twips) and its test.
struct SeriesButton {
    const char* caption;
    double left, top, width;
    int testkind, testnumber;
};
inline constexpr double seriesButtonHeight = 495;
inline constexpr quint32 seriesButtonFace = 0x00C0E0FF;  // light orange
inline constexpr std::array<SeriesButton, 9> seriesButtons = {{
    {"GRE Math 1 (FREE)", 1080, 1800, 2295, 2, 1},
    {"GRE Math 2", 1080, 2400, 2295, 2, 2},
    {"GRE Math 3", 1080, 3000, 2295, 2, 3},
    {"GRE Verbal 1", 3720, 1800, 2055, 3, 1},
    {"GRE Verbal 2", 3720, 2400, 2055, 3, 2},
    {"GRE Verbal 3", 3720, 3000, 2055, 3, 3},
    {"GRE Analytical 1", 6000, 1800, 2055, 4, 1},
    {"GRE Analytical 2", 6000, 2400, 2055, 4, 2},
    {"GRE Analytical 3", 6000, 3000, 2055, 4, 3},
}};

// The GMAT's tests, on the Change Test screen only: GMAT Quantitative and GMAT Verbal, tests 1 to 3
// in rows, under the series' grid (places as the series' buttons', before the grid is raised).
inline constexpr std::array<SeriesButton, 6> gmatButtons = {{
    {"GMAT Quantitative 1 (FREE)", 1080, 3780, 2295, 0, 1},
    {"GMAT Quantitative 2", 1080, 4380, 2295, 0, 2},
    {"GMAT Quantitative 3", 1080, 4980, 2295, 0, 3},
    {"GMAT Verbal 1", 3720, 3780, 2055, 1, 1},
    {"GMAT Verbal 2", 3720, 4380, 2055, 1, 2},
    {"GMAT Verbal 3", 3720, 4980, 2055, 1, 3},
}};
