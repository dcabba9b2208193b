#pragma once
// Change Test: the grid of the series' nine GRE tests (GRE Math, GRE Verbal and GRE Analytical
// columns, tests 1 to 3 in rows) and, under it, the GMAT's six (GMAT Quantitative and GMAT Verbal).
// A test the program carries starts its section's introduction; one it does not carry is disabled,
// and says it is not included yet. Beside the GMAT's rows, the full GRE tests.

#include "testseries.h"
#include "ui/scaledscreen.h"

#include <array>

class QLabel;
class QPushButton;
class ScreenSet;

class TestChooserScreen : public ScaledScreen {
    Q_OBJECT
public:
    explicit TestChooserScreen(ScreenSet& screens);

    // The splash's width; its grid 1080 twips higher than on the splash, under a heading, and its
    // columns further apart (columnSpread each side of the middle one), so that captions that
    // grow in the smallest fonts never reach the next column.
    static constexpr double designedWidth = 8940, designedHeight = 5040;
    static constexpr double gridRaise = 1080, columnSpread = 360;

    void load();
    // Marks the test in use and gives its button the focus.
    void showCurrent();

    QLabel* headingLabel;
    // The series' nine in the order of seriesButtons, then the GMAT's six in that of gmatButtons.
    std::array<QPushButton*, 15> testButtons{};
    // The test of each button, in the same order.
    static const SeriesButton& testOf(std::size_t button);
    // Full GRE Test 1 to 3: the three GRE sections of a test in one sitting, in the column under
    // GRE Analytical, beside the GMAT's rows; enabled when all three sections are carried.
    std::array<QPushButton*, 3> fullTestButtons{};
    QPushButton* cancelButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ScreenSet& screens_;
};
