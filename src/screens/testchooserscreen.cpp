/*
 * Builds the Change Test window: a heading, fifteen test buttons, three full-test buttons and
 * Cancel, each placed in twips on the scaled canvas. A click reaches the ScreenSet as chooseTest
 * with the button's kind and number, chooseFullTest with 1 to 3, or leaveChooser. load() enables
 * each button by whether its test is carried and writes its description and tool tip.
 * showCurrent() then marks and focuses the test in use. It rewrites only the descriptions of
 * enabled buttons, so it relies on load() having run first.
 */
#include "testchooserscreen.h"

#include "bank/bank.h"
#include "fulltest/fulltestsequence.h"
#include "screenkeys.h"
#include "screenset.h"
#include "state/testkinds.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TestChooserScreen::TestChooserScreen(ScreenSet& screens)
    : ScaledScreen(designedWidth, designedHeight), screens_(screens)
{
    setObjectName(QStringLiteral("testChooserScreen"));
    setWindowTitle(QStringLiteral("Change Test"));
    widgets::setBack(this, widgets::white);
    widgets::setFont(canvas(), widgets::font(QStringLiteral("MS Sans Serif"), 9.75));
    resize(twips::toPx(designedWidth), twips::toPx(designedHeight));

    // The splash's title, in its place and style.
    headingLabel = new QLabel(QStringLiteral("Choose a test"), canvas());
    headingLabel->setObjectName(QStringLiteral("headingLabel"));
    headingLabel->setTextFormat(Qt::PlainText);
    headingLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    widgets::place(headingLabel, 120, 240, 8775, 615);
    widgets::setFont(headingLabel, widgets::font(QStringLiteral("Arial"), 17.25));
    widgets::setFore(headingLabel, 0x00800000);
    widgets::setBack(headingLabel, widgets::white);
    widgets::fitText(headingLabel);

    for (std::size_t i = 0; i < testButtons.size(); ++i) {
        const SeriesButton& s = testOf(i);
        auto* b = new QPushButton(QString::fromLatin1(s.caption), canvas());
        b->setObjectName(QStringLiteral("testButton%1").arg(i + 1));
        // gridShift scales the column offset; a gridShift of 1 moves a button 360 twips right, -1
        // moves it 360 left, and 0 leaves it where the splash has it.
        const double spread = profileOf(s.testkind).gridShift * columnSpread;
        // The splash's top less 1080 twips: a button at top 3000 on the splash sits at 1920 here,
        // under the heading.
        widgets::place(b, s.left + spread, s.top - gridRaise, s.width, seriesButtonHeight);
        widgets::setFace(b, seriesButtonFace);
        widgets::setFore(b, 0x00000000);
        // A test not included shows its caption greyed, as a disabled button does.
        QPalette greyed = b->palette();
        greyed.setColor(QPalette::Disabled, QPalette::ButtonText, widgets::color(0x00808080));
        b->setPalette(greyed);
        // The free tests' captions stand out, as on the splash.
        const bool free = i == 0 || i == seriesButtons.size();
        widgets::setFont(b, widgets::font(QStringLiteral("MS Sans Serif"), 8.25, free));
        widgets::fitText(b);
        // Kind and number are copied into the lambda so each button keeps its own test, not the
        // loop's.
        const int kind = s.testkind, number = s.testnumber;
        connect(b, &QPushButton::clicked, this, [this, kind, number] { screens_.chooseTest(kind, number); });
        testButtons[i] = b;
    }

    // The full tests in the GRE Analytical column, in the GMAT's rows.
    for (std::size_t i = 0; i < fullTestButtons.size(); ++i) {
        const int number = int(i) + 1;
        auto* b = new QPushButton(fullTestTitle(number), canvas());
        b->setObjectName(QStringLiteral("fullTestButton%1").arg(number));
        // Each full test shares the row of the GMAT button with the same index, so gmatButtons
        // needs at least three entries.
        widgets::place(b, 6000 + columnSpread, gmatButtons[i].top - gridRaise, 2055, seriesButtonHeight);
        widgets::setFace(b, 0x00FFE0C0);  // light blue: three sections, not one
        widgets::setFore(b, 0x00000000);
        QPalette greyed = b->palette();
        greyed.setColor(QPalette::Disabled, QPalette::ButtonText, widgets::color(0x00808080));
        b->setPalette(greyed);
        widgets::setFont(b, widgets::font(QStringLiteral("MS Sans Serif"), 8.25));
        widgets::fitText(b);
        connect(b, &QPushButton::clicked, this, [this, number] { screens_.chooseFullTest(number); });
        fullTestButtons[i] = b;
    }

    cancelButton = new QPushButton(QStringLiteral("Cancel"), canvas());
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Its top is 4980 - 1080 + 600 = 4500 twips; with its 375 height it ends at 4875, inside the
    // designed 5040.
    widgets::place(cancelButton, 6000 + columnSpread, 4980 - gridRaise + 600, 2055, 375);
    widgets::setFont(cancelButton, widgets::font(QStringLiteral("MS Sans Serif"), 8.25));
    widgets::setFace(cancelButton, widgets::buttonFace);
    widgets::fitText(cancelButton);
    cancelButton->setAccessibleDescription(QStringLiteral("Back to the introduction, with the test in use"));
    connect(cancelButton, &QPushButton::clicked, this, [this] { screens_.leaveChooser(); });

    // Column by column, as the grid reads; Cancel last.
    for (std::size_t i = 1; i < testButtons.size(); ++i)
        setTabOrder(testButtons[i - 1], testButtons[i]);
    // Joins the last GMAT button to the first full-test button, so Tab runs on from one column
    // into the next without a break.
    setTabOrder(testButtons.back(), fullTestButtons.front());
    for (std::size_t i = 1; i < fullTestButtons.size(); ++i)
        setTabOrder(fullTestButtons[i - 1], fullTestButtons[i]);
    setTabOrder(fullTestButtons.back(), cancelButton);
}

const SeriesButton& TestChooserScreen::testOf(std::size_t button)
{
    // Indices 0 to 8 read seriesButtons, and the rest read gmatButtons after subtracting nine:
    // index 11 gives gmatButtons[2].
    return button < seriesButtons.size() ? seriesButtons[button] : gmatButtons[button - seriesButtons.size()];
}

void TestChooserScreen::load()
{
    for (std::size_t i = 0; i < testButtons.size(); ++i) {
        const SeriesButton& s = testOf(i);
        QPushButton* b = testButtons[i];
        // The caption is the button's name to a screen reader; the description says what it does.
        const QString title = testTitle(s.testkind, s.testnumber);
        // Carried decides enabled; showCurrent later leaves a disabled button's "not included yet"
        // text alone.
        if (testCarried(s.testkind, s.testnumber)) {
            b->setEnabled(true);
            b->setAccessibleDescription(QStringLiteral("Start %1: its introduction").arg(title));
            b->setToolTip(QString());
        } else {
            // Disabled, yet a screen reader and the tool tip still say why.
            b->setEnabled(false);
            b->setAccessibleDescription(QStringLiteral("%1 is not included yet").arg(title));
            b->setToolTip(b->accessibleDescription());
        }
    }
    for (std::size_t i = 0; i < fullTestButtons.size(); ++i) {
        const int number = int(i) + 1;
        QPushButton* b = fullTestButtons[i];
        b->setEnabled(fullTestCarried(number));
        b->setAccessibleDescription(
            b->isEnabled() ? QStringLiteral("GRE Verbal, GRE Math and GRE Analytical %1 in one sitting").arg(number)
                           : QStringLiteral("%1 is not included yet").arg(fullTestTitle(number)));
        b->setToolTip(b->isEnabled() ? QString() : b->accessibleDescription());
    }
}

void TestChooserScreen::showCurrent()
{
    const BuildConfig& in = screens_.config();
    for (std::size_t i = 0; i < testButtons.size(); ++i) {
        const SeriesButton& s = testOf(i);
        QPushButton* b = testButtons[i];
        // While a full test is chosen no single-test button counts as current, even one whose kind
        // and number match the config.
        const bool current =
            !screens_.fullTestChosen() && s.testkind == in.testkind && s.testnumber == in.testnumber;
        // A disabled button keeps the description load gave it, since it cannot be the test
        // started.
        if (b->isEnabled())
            b->setAccessibleDescription(
                current ? QStringLiteral("The test in use")
                        : QStringLiteral("Start %1: its introduction").arg(testTitle(s.testkind, s.testnumber)));
        if (current)
            b->setFocus();
    }
    // fullTestChosen is compared with 1 to 3, so any other value focuses no full-test button.
    for (std::size_t i = 0; i < fullTestButtons.size(); ++i)
        if (screens_.fullTestChosen() == int(i) + 1)
            fullTestButtons[i]->setFocus();
}

void TestChooserScreen::keyPressEvent(QKeyEvent* event)
{
    // Whatever key buttonScreenKey handles leaves the chooser through the same callback Cancel
    // uses; the rest go on to the base screen.
    if (!buttonScreenKey(this, event, [this] { screens_.leaveChooser(); }))
        ScaledScreen::keyPressEvent(event);
}

void TestChooserScreen::closeEvent(QCloseEvent* event)
{
    // Closing goes back, as a dialog's would: the program ends from the other screens.
    event->ignore();
    // The window stays open as far as this event goes; leaveChooser decides what shows next.
    screens_.leaveChooser();
}
