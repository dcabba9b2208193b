#include "testscreen.h"
#include "state/testkinds.h"

#include "bank/bank.h"
#include "runner/answering.h"
#include "runner/sectionclock.h"
#include "runner/testhelp.h"
#include "screenkeys.h"
#include "screenset.h"
#include "state/sharedrecord.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <cmath>

namespace {

const QString sansSerif = QStringLiteral("MS Sans Serif");

QLabel* label(QWidget* parent, const char* name, const char* caption, double l, double t, double w, double h,
              double points, bool bold = false)
{
    auto* lb = new QLabel(QString::fromLatin1(caption), parent);
    lb->setObjectName(QLatin1String(name));
    lb->setTextFormat(Qt::PlainText);
    widgets::setFont(lb, widgets::font(sansSerif, points, bold));
    widgets::setBack(lb, widgets::white);
    widgets::place(lb, l, t, w, h);
    return lb;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, double left, double width, const char* tip)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromLatin1(tip));
    widgets::setFont(b, widgets::font(sansSerif, 8.25));
    widgets::setFace(b, widgets::lightGrey);
    widgets::place(b, left, 6120, width, 315);
    return b;
}

void setDescription(QWidget* w, const QString& description)
{
    if (w->accessibleDescription() != description)
        w->setAccessibleDescription(description);
}

}  // namespace

TestScreen::TestScreen(ScreenSet& screens) : ScaledScreen(9480, 6765), screens_(screens)
{
    setObjectName(QStringLiteral("testScreen"));
    setWindowTitle(QStringLiteral("GMAT/GRE TEST"));
    widgets::setBack(this, widgets::white);
    resize(twips::toPx(9480), twips::toPx(6765));  // designed size; opened maximised

    paceLabel = label(canvas(), "paceLabel", "pace", 0, 0, 615, 255, 9.75);
    paceLabel->setAlignment(Qt::AlignCenter);
    paceLabel->setToolTip(
        QStringLiteral("This is the Test Velomark pace, it tells you approximately what question you "
                       "should be on to finish the CAT on time."));
    paceRule = new QFrame(canvas());
    paceRule->setObjectName(QStringLiteral("paceRule"));
    paceRule->setFrameShape(QFrame::HLine);
    widgets::place(paceRule, 0, 240, 680, 15);
    timeLeftLabel = label(canvas(), "timeLeftLabel", "time", -120, 240, 855, 255, 9.75, true);
    timeLeftLabel->setAlignment(Qt::AlignCenter);
    widgets::setFore(timeLeftLabel, 0x000000C0);
    // Labels keep their text for screen readers; a description says what the text is.
    paceLabel->setAccessibleDescription(QStringLiteral("Test Velomark pace: the question you should be on"));
    timeLeftLabel->setToolTip(
        QStringLiteral("This is time remaining. Note: time remaining does not show seconds until "
                       "the last 5 minutes (as on test day)."));
    startLabel = label(canvas(), "startLabel",
                       "The top number is the Test Velomark pace, which will tell you approximately what question "
                       "you should be on.",
                       720, 0, 3375, 495, 6.75);
    widgets::setFont(startLabel, widgets::font(QStringLiteral("Arial"), 6.75));
    startLabel->setWordWrap(true);
    widgets::setFore(startLabel, 0x000000FF);
    widgets::fitText(startLabel);
    sectionNameLabel = label(canvas(), "sectionNameLabel", "Section name", 1800, 120, 1695, 255, 8.25);
    // Right of the pace hint, which shows in the first seconds when Help may already be open.
    pauseNotice = label(canvas(), "pauseNotice", "test is paused", 4155, 120, 2025, 375, 12, true);
    widgets::setFore(pauseNotice, 0x00C00000);
    pauseNotice->hide();
    questionNumberLabel = label(canvas(), "questionNumberLabel", "Question#", 6240, 120, 2055, 255, 8.25);

    question_ = new QuestionView(canvas());
    rectangleFigure = question_->rectangleFigure;
    circleFigure = question_->circleFigure;
    figurePicture = question_->figurePicture;
    passageBox = question_->passageBox;
    secondQuestionBox = question_->secondQuestionBox;
    questionBox = question_->questionBox;
    answerCircles = question_->answerCircles;
    choiceBoxes = question_->choiceBoxes;
    connect(question_, &QuestionView::chosen, this, &TestScreen::answerClicked);
    // The pace hint's last words reach over the blank left margin of the picture box, and the hint
    // shows in the first seconds only: over the picture, not under it.
    startLabel->raise();
    questionNumberLabel->setAccessibleDescription(QStringLiteral("Question number"));
    sectionNameLabel->setAccessibleDescription(QStringLiteral("Section"));
    pauseNotice->setAccessibleDescription(QStringLiteral("Pause notice"));

    helpBox = questionTextBox(canvas(), "helpBox", 9.75, false, true);
    helpBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    widgets::setBack(helpBox, 0x80000005);
    widgets::place(helpBox, 2280, 720, 5535, 5175);
    helpBox->setAccessibleName(QStringLiteral("Help"));
    helpBox->hide();

    hideTimeButton = button(canvas(), "hideTimeButton", "Hide Time", 120, 855, "Hide or Display time");
    nextQuestionButton = button(canvas(), "nextQuestionButton", "Next Question", 2040, 1215, "Press twice to continue");
    nextQuestionButton->setDefault(true);
    pauseButton = button(canvas(), "pauseButton", "Pause", 3480, 1215, "Press to Pause, press again to re-start");
    quitButton = button(canvas(), "quitButton", "Quit", 4920, 1215, "Quit test");
    endSectionButton = button(canvas(), "endSectionButton", "End Section", 6360, 1215, "End section and go to review page");
    helpButton = button(canvas(), "helpButton", "Help", 7800, 1215, "Pause test and get help");

    // A click leaves the keyboard focus where it was, so Enter still means Next Question after
    // Help or Pause was clicked; Tab reaches every button.
    for (QPushButton* b : {hideTimeButton, nextQuestionButton, pauseButton, quitButton, endSectionButton, helpButton})
        b->setFocusPolicy(Qt::TabFocus);

    connect(hideTimeButton, &QPushButton::clicked, this, &TestScreen::hideTimeClicked);
    connect(nextQuestionButton, &QPushButton::clicked, this, &TestScreen::nextQuestionClicked);
    connect(pauseButton, &QPushButton::clicked, this, &TestScreen::pauseClicked);
    connect(quitButton, &QPushButton::clicked, this, &TestScreen::quitClicked);
    connect(endSectionButton, &QPushButton::clicked, this, &TestScreen::endSectionClicked);
    connect(helpButton, &QPushButton::clicked, this, &TestScreen::helpClicked);

    // The screen previews every key, whichever control has the focus (see keyPreview); Enter
    // presses Next Question unless another button has the focus.
    keys_ = new ScreenKeys(
        this, [this](QKeyEvent* event) { return keyPreview(event); }, [this] { return nextQuestionButton; },
        {hideTimeButton, nextQuestionButton, pauseButton, quitButton, endSectionButton, helpButton});
    keys_->watchAll();

    QWidget* order[] = {answerCircles[0], answerCircles[1],   answerCircles[2], answerCircles[3],
                        answerCircles[4], nextQuestionButton, hideTimeButton,   pauseButton,
                        quitButton,       endSectionButton,   helpButton,       questionBox,
                        secondQuestionBox};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    tickTimer.setSingleShot(true);
    tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&tickTimer, &QTimer::timeout, this, &TestScreen::tick);
    // At most ten seconds of a running section are lost to a crash or a power cut.
    journalTimer.setInterval(journalIntervalMs);
    connect(&journalTimer, &QTimer::timeout, this, [this] {
        if (!ended_ && screens_.record().running == 1 && !screens_.platform().modalOpen())
            screens_.journalSection();
    });

    applyLayout(layout_);
}

TestScreen::~TestScreen()
{
    delete keys_;
}

void TestScreen::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    // The bank goes in once, before the first question shows; every later load wrote the same.
    loadbank(screens_.record());
    loadTestScreen(screens_.record(), layout_);
    applyLayout(layout_);
    // A section taken up again may have had an answer chosen, not confirmed: it shows, so that
    // Enter never confirms a choice the student cannot see.
    const SharedRecord& m = screens_.record();
    if (m.qnum >= 1 && m.qnum <= bounds::positions)
        question_->showChosen(num(m.yourans[m.qnum]));
}

void TestScreen::applyLayout(const QuestionLayout& s)
{
    // Only what differs from what the controls show is set.
    question_->apply(s);
    const bool first = !applied_;
    applied_ = true;
    QPushButton* row[5] = {nextQuestionButton, pauseButton, quitButton, endSectionButton, helpButton};
    for (int b = 0; b < 5; ++b)
        if (first || s.buttonLeft[b] != shownLayout_.buttonLeft[b])
            widgets::place(row[b], s.buttonLeft[b], 6120, 1215, 315);
    widgets::setCaption(sectionNameLabel, s.sectionName);
    widgets::setCaption(questionNumberLabel, s.questionNumber);
    if (helpBox->isVisible())
        helpBox->raise();
    shownLayout_ = s;
}

void TestScreen::tick()
{
    SharedRecord& m = screens_.record();
    if (ended_)
        return;
    if (screens_.platform().modalOpen()) {
        // A box is open (Qt keeps firing timers inside it): no tick until it closes.
        tickTimer.start(50);
        return;
    }
    if (m.running == 1)
        showClockTick();
    schedule();
}

void TestScreen::showClockTick()
{
    SharedRecord& m = screens_.record();
    Platform& platform = screens_.platform();
    const TickResult r = ::runningTick(m, platform.now());
    widgets::setCaption(timeLeftLabel, r.timeLeft);
    setDescription(timeLeftLabel, timeLeftDescription(m.minsleft, m.secspart));
    widgets::setCaption(paceLabel, r.pace);
    if (r.expired) {
        m.running = 0;
        endSection(QStringLiteral("Time has expired!"));
        return;
    }
    if (!r.showStartLabel) {
        startLabel->hide();
        sectionNameLabel->show();
    } else {
        sectionNameLabel->hide();
    }
    displayQuestion(m, layout_);
    applyLayout(layout_);
}

void TestScreen::schedule()
{
    const SharedRecord& m = screens_.record();
    if (ended_ || m.running != 1) {
        tickTimer.stop();  // stopped: nothing changes until Pause or Help ends
        return;
    }
    const double due = m.starttime + nextVisibleChange(m);
    const double wait = due - screens_.platform().now();
    // One millisecond past the boundary, since the tests there are "greater than".
    tickTimer.start(std::max(1, static_cast<int>(std::ceil(wait * 1000)) + 1));
}

int TestScreen::ask(const QString& prompt, int style, const QString& title)
{
    tickTimer.stop();
    const int answer = screens_.platform().msgBox(this, prompt, style, title);
    keys_->clear();  // the box had the keyboard: releases went to it
    if (!ended_)
        tickTimer.start(0);  // catch up with what happened while the box was open
    return answer;
}

void TestScreen::endSection(const QString& lastBox)
{
    ended_ = true;
    tickTimer.stop();
    journalTimer.stop();
    if (!lastBox.isEmpty()) {
        // The attempt is kept before the box: a program killed while it is open loses nothing.
        screens_.recordSection();
        ask(lastBox, msgbox::OkInfo, QStringLiteral("End of Test"));
    }
    hide();
    screens_.sectionEnded();
}

void TestScreen::resetNextButton()
{
    nextQuestionButton->setText(QStringLiteral("Next Question"));
    widgets::setFace(nextQuestionButton, widgets::lightGrey);
}

void TestScreen::answerClicked(int v)
{
    answerCircles[v - 1]->setChecked(true);
    chooseAnswer(screens_.record(), v);
    resetNextButton();
}

void TestScreen::nextQuestionClicked()
{
    SharedRecord& m = screens_.record();
    // A choice made beside the open help counts: Next Question closes the help, the clock runs
    // again, and the press goes on as on the question alone.
    if (clockHeldBy(m, ClockHold::Help) && num(m.yourans[m.qnum]) != 0)
        helpClicked();
    if (m.running == 1) {
        // The answer's time is the clock's at this press, as a tick at this instant would give it.
        showClockTick();
        if (ended_)
            return;
    }
    switch (pressNext(m)) {
        case NextOutcome::NeedChoice:
            screens_.platform().beep();
            ask(QStringLiteral("Please enter a choice before pressing 'next question'"), msgbox::OkInfo, QString());
            return;
        case NextOutcome::Armed:
            nextQuestionButton->setText(QStringLiteral("Confirm"));
            widgets::setFace(nextQuestionButton, widgets::lightYellow);
            return;
        case NextOutcome::Confirmed:
            screens_.journalSection();  // every confirmed answer survives a crash
            question_->clearCircles();
            resetNextButton();
            tick();  // the next question shows at once
            return;
        case NextOutcome::Finished:
            question_->clearCircles();
            resetNextButton();
            endSection(QStringLiteral("You have finished all questions"));
            return;
    }
}

void TestScreen::pauseClicked()
{
    SharedRecord& m = screens_.record();
    Platform& platform = screens_.platform();
    holdClock(m, ClockHold::Pause, platform.now());
    screens_.journalSection();  // a student who walks away may not come back to this run
    widgets::setFace(pauseButton, widgets::lightYellow);
    ask(QStringLiteral("Test is now paused, press OK to continue. (NOTE: this feature is not available test day.)"),
        msgbox::OkInfo, QStringLiteral("Pause"));
    releaseClock(m, ClockHold::Pause, platform.now());  // an open help still holds the clock
    widgets::setFace(pauseButton, widgets::lightGrey);
    tick();
}

void TestScreen::hideTimeClicked()
{
    SharedRecord& m = screens_.record();
    m.hidecount += 1;
    if (m.hidecount == 1) {
        timeLeftLabel->hide();
        paceLabel->hide();
        hideTimeButton->setText(QStringLiteral("show time"));
    } else {
        m.hidecount = 0;
        timeLeftLabel->show();
        paceLabel->show();
        hideTimeButton->setText(QStringLiteral("hide time"));
    }
}

void TestScreen::helpClicked()
{
    SharedRecord& m = screens_.record();
    Platform& platform = screens_.platform();
    if (!clockHeldBy(m, ClockHold::Help)) {
        widgets::setFace(helpButton, widgets::lightYellow);
        holdClock(m, ClockHold::Help, platform.now());
        screens_.journalSection();
        helpBox->show();
        helpBox->raise();
        m.parabreak = crlf2;
        widgets::setText(helpBox, testHelpText(m));
        helpButton->setText(QStringLiteral("Continue"));
        const double t = platform.now();
        widgets::setCaption(pauseNotice, pausedCaption(t, t));
        pauseNotice->show();
        tickTimer.stop();
        // A keyboard or screen-reader user lands in the text they asked for.
        focusBeforeHelp_ = focusWidget();
        helpBox->setFocus(Qt::OtherFocusReason);
    } else {
        releaseClock(m, ClockHold::Help, platform.now());  // a pause box still open keeps holding it
        widgets::setFace(helpButton, widgets::lightGrey);
        helpBox->hide();
        helpButton->setText(QStringLiteral("Help"));
        pauseNotice->hide();
        m.parabreak = crlf;
        // Back where the student was; a help opened by a click or F1 gives it to no button, so
        // that Enter means Next Question again.
        if (focusBeforeHelp_ && focusBeforeHelp_->isVisible())
            focusBeforeHelp_->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
        focusBeforeHelp_ = nullptr;
        tick();
    }
}

void TestScreen::quitClicked()
{
    const SharedRecord& m = screens_.record();
    if (ask(QStringLiteral("Are you sure you want to quit?"), msgbox::YesNoQuestion | msgbox::DefaultNo, QStringLiteral("Quit?")) !=
        msgbox::Yes)
        return;
    if (m.testnumber == 1 && profileOf(m.testkind).freeTestPage)
        ask(farewellText(m.testkind), msgbox::OkInfo, QStringLiteral("Online Prep Course"));
    ended_ = true;
    tickTimer.stop();
    journalTimer.stop();
    screens_.sectionAbandoned();  // the student chose to leave it: nothing to take up again
    screens_.platform().endProgram();
}

void TestScreen::endSectionClicked()
{
    if (ask(QStringLiteral("Are you sure you want to end the test section?"), msgbox::YesNoQuestion | msgbox::DefaultNo,
            QStringLiteral("Quit?")) != msgbox::Yes)
        return;
    SharedRecord& m = screens_.record();
    if (m.running == 1) {
        // The clock as it stands at this moment: the question on screen had its time too.
        showClockTick();
        if (ended_)
            return;  // the time ran out while the box was open
    } else {
        // Help holds the clock: it counted up to the hold, not to the last tick before it.
        m.elapsed = clockReading(m, screens_.platform().now());
    }
    m.running = 0;
    endSection();
}

bool TestScreen::keyPreview(QKeyEvent* event)
{
    // A to E and 1 to 5 choose an answer as a click on its circle does; Enter presses Next
    // Question unless another button has the focus (a plain window has no default button).
    const int key = event->key();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    int choice = -1;
    if (key >= Qt::Key_A && key <= Qt::Key_E)
        choice = key - Qt::Key_A;
    else if (key >= Qt::Key_1 && key <= Qt::Key_5)
        choice = key - Qt::Key_1;
    if (key == Qt::Key_F1) {  // help, as on other desktop programs; Continue or F1 closes it
        helpClicked();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // A held key repeats: a repeat must neither arm, confirm nor choose. Both Enter keys are one.
    if ((choice >= 0 || enter) && !keys_->counts(event))
        return true;
    if (choice >= 0) {
        if (answerCircles[choice]->isVisible())
            answerCircles[choice]->click();
        return true;
    }
    if (enter) {
        keys_->enterTarget()->click();
        return true;
    }
    return false;
}

void TestScreen::closeEvent(QCloseEvent* event)
{
    // Closing the window asks as Quit does; No keeps the section running.
    event->ignore();
    if (!ended_)
        quitClicked();
}
