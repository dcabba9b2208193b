/*
 * Shows the break between two sections of a full test and keeps its clock. The constructor lays
 * out the labels and the Continue button in twips on the scaled canvas. showBreak fills the
 * captions from the ScreenSet's FullTestSequence, draws the clock at once and starts tickTimer.
 * Each timeout calls ScreenSet's fullTestTick unless a modal box is open. Continue and Enter both
 * go to ScreenSet's continueFullTest, and closing the window stops the timer and ends the program.
 */
#include "betweensectionsscreen.h"

#include "fulltest/fulltestsequence.h"
#include "screenset.h"
#include "state/testkinds.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

BetweenSectionsScreen::BetweenSectionsScreen(ScreenSet& screens)
    : ScaledScreen(designedWidth, designedHeight), screens_(screens)
{
    setObjectName(QStringLiteral("betweenSectionsScreen"));
    setWindowTitle(QStringLiteral("Between sections"));
    widgets::setBack(this, widgets::lightGrey);
    widgets::setFont(canvas(), widgets::font(QStringLiteral("MS Sans Serif"), 9.75));
    // The base class gets the designed size in twips; the window is sized from the same numbers
    // converted to pixels.
    resize(twips::toPx(designedWidth), twips::toPx(designedHeight));

    // Every placement is left, top, width, height in twips, the same unit as designedWidth and
    // designedHeight.
    titleLabel = widgets::textLabel(canvas(), "titleLabel", 360, 240, 8760, 480, widgets::font(QStringLiteral("Arial"), 17.25, true));
    doneLabel = widgets::textLabel(canvas(), "doneLabel", 360, 960, 8760, 360, widgets::font(QStringLiteral("MS Sans Serif"), 9.75));
    nextLabel = widgets::textLabel(canvas(), "nextLabel", 360, 1440, 8760, 480, widgets::font(QStringLiteral("Arial"), 12, true));
    breakNote = widgets::textLabel(canvas(), "breakNote", 360, 2040, 8760, 720, widgets::font(QStringLiteral("MS Sans Serif"), 9.75));
    breakClockLabel =
        widgets::textLabel(canvas(), "breakClockLabel", 360, 2880, 8760, 480, widgets::font(QStringLiteral("Arial"), 14.25, true));
    widgets::setFore(breakClockLabel, 0x00800000);

    continueButton = new QPushButton(QStringLiteral("Continue"), canvas());
    continueButton->setObjectName(QStringLiteral("continueButton"));
    widgets::place(continueButton, 360, 3600, 2055, 615);
    widgets::setFace(continueButton, 0x0080FF80);
    widgets::setFont(continueButton, widgets::font(QStringLiteral("MS Sans Serif"), 9.75, true));
    continueButton->setDefault(true);  // Enter presses it, and it looks so
    continueButton->setToolTip(QStringLiteral("Start the next section now (Enter)"));
    continueButton->setAccessibleDescription(QStringLiteral("Ends the break and starts the next section"));
    // Each control is fitted to its text only after its font is set, so that the fit measures the
    // final font.
    for (QWidget* w : {static_cast<QWidget*>(titleLabel), static_cast<QWidget*>(doneLabel),
                       static_cast<QWidget*>(nextLabel), static_cast<QWidget*>(breakNote),
                       static_cast<QWidget*>(breakClockLabel), static_cast<QWidget*>(continueButton)})
        widgets::fitText(w);
    // The screen only hands the press on to ScreenSet; keyPressEvent routes Enter to this same
    // click.
    connect(continueButton, &QPushButton::clicked, this, [this] { screens_.continueFullTest(); });

    // A second's steps of the clock, read a few times a second so that none is skipped.
    tickTimer.setInterval(250);
    // While a modal box is open the tick is skipped rather than queued, so the first tick after it
    // closes comes with the next timeout.
    connect(&tickTimer, &QTimer::timeout, this, [this] {
        if (!screens_.platform().modalOpen())
            screens_.fullTestTick();
    });
}

void BetweenSectionsScreen::showBreak()
{
    // With no full test in progress nothing is filled in and the timer is not started.
    const FullTestSequence* seq = screens_.fullTest();
    if (!seq)
        return;
    const int next = seq->sectionKind();
    // The section just finished is kinds[section() - 1], clamped at 0 so that section 0 does not
    // index -1. For example, at section 2 this names kinds[1] and the done label reads "section 2
    // of N done".
    const int previous = FullTestSequence::kinds[std::max(0, seq->section() - 1)];
    widgets::setCaption(titleLabel, fullTestTitle(seq->testnumber()));
    widgets::setCaption(doneLabel, QStringLiteral("%1 is over: section %2 of %3 done.")
                                       .arg(sectionTitle(previous))
                                       .arg(seq->section())
                                       .arg(FullTestSequence::sectionCount));
    widgets::setCaption(nextLabel, QStringLiteral("Next: %1, %2 questions in %3.")
                                       .arg(sectionTitle(next))
                                       .arg(kindParams(next).qcount)
                                       .arg(durationText(sectionSeconds(next, seq->timepercent()))));
    widgets::setCaption(breakNote,
                        QStringLiteral("You may take a break of up to ten minutes. Press Continue when you are ready; "
                                       "the next section starts by itself when the break is over."));
    // The captions are set before this, so each label is kept whole for its final text.
    for (QWidget* w : {static_cast<QWidget*>(doneLabel), static_cast<QWidget*>(nextLabel),
                       static_cast<QWidget*>(breakNote)})
        widgets::keepTextWhole(w);
    // The clock is drawn now from the break's time left, so it does not wait for the first timeout
    // 250 ms later.
    showClock(seq->breakLeft(screens_.platform().now()));
    // The focus goes to Continue, so Enter works at once.
    continueButton->setFocus();
    tickTimer.start();
}

void BetweenSectionsScreen::showClock(double secondsLeft)
{
    // The seconds are rounded up and clamped at zero. For example, 61.2 becomes 62 and reads
    // "1:02", 0.3 reads "0:01", and any negative value reads "0:00".
    const int left = static_cast<int>(std::ceil(std::max(0.0, secondsLeft)));
    widgets::setCaption(breakClockLabel,
                        QStringLiteral("Break: %1:%2 left").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0')));
}

void BetweenSectionsScreen::keyPressEvent(QKeyEvent* event)
{
    // Return and keypad Enter both press Continue. Auto-repeats are dropped so a held key presses
    // it once, and every other key goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        continueButton->click();
        return;
    }
    ScaledScreen::keyPressEvent(event);
}

void BetweenSectionsScreen::closeEvent(QCloseEvent* event)
{
    // The sitting is kept at its break: the next start offers to go on with it.
    tickTimer.stop();
    // The close is accepted and the whole program ends, not only this window.
    event->accept();
    screens_.platform().endProgram();
}
