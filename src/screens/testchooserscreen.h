#pragma once
// Change Test: the grid of the series' nine GRE tests (GRE Math, GRE Verbal and GRE Analytical
// columns, tests 1 to 3 in rows). A test the program carries starts its section's introduction;
// one it does not carry is disabled, and says it is not included yet.

#include "ui/scaledscreen.h"

#include <array>

class QLabel;
class QPushButton;
class ScreenSet;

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

class TestChooserScreen : public ScaledScreen {
    Q_OBJECT
public:
    explicit TestChooserScreen(ScreenSet& screens);

    // The splash's width; its grid 1080 twips higher than on the splash, under a heading, and its
    // columns further apart (columnSpread each side of the middle one), so that captions that
    // grow in the smallest fonts never reach the next column.
    static constexpr double designedWidth = 8940, designedHeight = 3480;
    static constexpr double gridRaise = 1080, columnSpread = 360;

    void load();
    // Marks the test in use and gives its button the focus.
    void showCurrent();

    QLabel* headingLabel;
    std::array<QPushButton*, 9> testButtons{};  // in the order of seriesButtons
    QPushButton* cancelButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ScreenSet& screens_;
};
