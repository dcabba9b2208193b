/*
 * Runs one test section on screen: the question, the answers, the clock, the pace and the button
 * row. The constructor builds the controls in twips. The state lives in the ScreenSet's Module1
 * record, and screen_, a TestScreen filled by loadTestScreen and displayQuestion, says what the
 * controls should show. applyScreen copies screen_ to the controls, setting the places and fonts
 * only where they differ from shown_. The single-shot Timer1 drives tick, which runs runningTick
 * while m.running is 1, and then schedule re-arms the timer for the next visible change. Every
 * message box goes through ask, which stops the timer while the box is open.
 */
#include "form2.h"

#include "bank/bank.h"
#include "runner/answering.h"
#include "runner/sectionclock.h"
#include "runner/testhelp.h"
#include "screens.h"
#include "state/module1.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>

#include <cmath>

namespace {

const QString sansSerif = QStringLiteral("MS Sans Serif");

// A plain-text label on a white background, placed in twips, with the given point size and
// boldness in MS Sans Serif.
QLabel* label(QWidget* parent, const char* name, const char* caption, double l, double t, double w, double h,
              double points, bool bold = false)
{
    auto* lb = new QLabel(QString::fromLatin1(caption), parent);
    lb->setObjectName(QLatin1String(name));
    lb->setTextFormat(Qt::PlainText);
    lb->setFont(vb::font(sansSerif, points, bold));
    vb::setBack(lb, vb::white);
    vb::place(lb, l, t, w, h);
    return lb;
}

// With border false the frame is removed. A one-pixel document margin keeps the text close to the
// box's edge.
QPlainTextEdit* textBox(QWidget* parent, const char* name, double points, bool bold, bool border)
{
    // Text that does not fit scrolls.
    auto* box = vb::textBox(parent, name, vb::font(sansSerif, points, bold), Qt::ScrollBarAsNeeded);
    if (!border)
        box->setFrameShape(QFrame::NoFrame);
    box->document()->setDocumentMargin(1);
    return box;
}

// Each button gets top 6120 and height 315; only left and width vary. applyScreen later re-places
// the five row buttons at width 1215.
QPushButton* button(QWidget* parent, const char* name, const char* caption, double left, double width,
                    const char* tip)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromLatin1(tip));
    b->setFont(vb::font(sansSerif, 8.25));
    vb::setFace(b, vb::lightGrey);
    vb::place(b, left, 6120, width, 315);
    return b;
}

// The font is set only when it differs, so an unchanged font on a repeated tick causes no relayout
// or repaint.
void setFontOf(QWidget* w, double points, bool bold)
{
    const QFont f = vb::font(sansSerif, points, bold);
    if (w->font() != f)
        w->setFont(f);
}

}  // namespace

Form2::Form2(ScreenSet& screens) : QWidget(nullptr), screens_(screens)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("GMAT/GRE TEST"));
    vb::setBack(this, vb::white);
    resize(twips::toPx(9480), twips::toPx(6765));  // designed size; opened maximised

    pace = label(this, "pace", "pace", 0, 0, 615, 255, 9.75);
    pace->setAlignment(Qt::AlignCenter);
    pace->setToolTip(QStringLiteral("This is the Test Velomark pace, it tells you approximately what question you "
                                    "should be on to finish the CAT on time."));
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    // The line is placed in pixels, one pixel tall, at 240 twips, which is where TIMELEFT's top
    // sits, under the pace label.
    Line1->setGeometry(0, twips::toPx(240), twips::toPx(680), 1);
    TIMELEFT = label(this, "TIMELEFT", "time", -120, 240, 855, 255, 9.75, true);
    TIMELEFT->setAlignment(Qt::AlignCenter);
    vb::setFore(TIMELEFT, 0x000000C0);
    // Labels keep their text for screen readers; a description says what the text is.
    pace->setAccessibleDescription(QStringLiteral("Test Velomark pace: the question you should be on"));
    TIMELEFT->setAccessibleDescription(QStringLiteral("Time left"));
    TIMELEFT->setToolTip(QStringLiteral("This is time remaining. Note: time remaining does not show seconds until "
                                        "the last 5 minutes (as on test day)."));
    startlabel = label(this, "startlabel",
                       "The top number is the Test Velomark pace, which will tell you approximately what question "
                       "you should be on.",
                       720, 0, 3375, 495, 6.75);
    startlabel->setFont(vb::font(QStringLiteral("Arial"), 6.75));
    startlabel->setWordWrap(true);
    vb::setFore(startlabel, 0x000000FF);
    vb::fitText(startlabel);
    sectionname = label(this, "sectionname", "Section name", 1800, 120, 1695, 255, 8.25);
    pauseflash = label(this, "pauseflash", "test is paused", 3600, 120, 2175, 375, 12, true);
    vb::setFore(pauseflash, 0x00C00000);
    // The pause notice stays hidden until Help opens.
    pauseflash->hide();
    Questnum = label(this, "Questnum", "Question#", 6240, 120, 2055, 255, 8.25);

    Shape1 = new vb::Shape(this, false);
    Shape2 = new vb::Shape(this, true);
    Shape1->hide();
    Shape2->hide();
    test1q9pic = new QLabel(this);
    test1q9pic->setObjectName(QStringLiteral("test1q9pic"));
    vb::place(test1q9pic, 3960, 360, 2295, 1215);
    test1q9pic->hide();

    rcbox = textBox(this, "rcbox", 8.25, false, true);
    rcbox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vb::place(rcbox, 60, 600, 4335, 5325);
    rcbox->hide();
    questiontext2 = textBox(this, "questiontext2", 9.75, true, false);
    questiontext2->hide();
    Questiontext = textBox(this, "Questiontext", 9.75, true, false);
    Questiontext->setAccessibleName(QStringLiteral("Question"));
    rcbox->setAccessibleName(QStringLiteral("Reading passage"));
    questiontext2->setAccessibleName(QStringLiteral("Question, second part"));
    Questnum->setAccessibleDescription(QStringLiteral("Question number"));
    sectionname->setAccessibleDescription(QStringLiteral("Section"));
    pauseflash->setAccessibleDescription(QStringLiteral("Pause notice"));

    // Circle c stands for answer c + 1: answers are numbered 1 to 5 wherever they reach
    // chooseAnswer.
    static const char* const circleNames[5] = {"a", "b", "C", "D", "E"};
    static const char* const boxNames[5] = {"answera", "answerb", "answerc", "answerd", "answere"};
    for (int c = 0; c < 5; ++c) {
        auto* circle = new QRadioButton(this);
        circle->setObjectName(QLatin1String(circleNames[c]));
        vb::setBack(circle, vb::white);
        circle->setAccessibleName(QStringLiteral("Answer %1").arg(QChar('A' + c)));
        circles[c] = circle;
        connect(circle, &QRadioButton::clicked, this, [this, c] { answerClicked(c + 1); });
        // A screen reader's "toggle" checks the circle without a click: it chooses the answer too.
        connect(circle, &QRadioButton::toggled, this, [this, c](bool on) {
            // Only checking chooses an answer; the unchecking done by clearCircles is ignored.
            if (on)
                answerClicked(c + 1);
        });
        answerBoxes[c] = textBox(this, boxNames[c], 8.25, true, false);
        answerBoxes[c]->setAccessibleName(QStringLiteral("Choice %1").arg(QChar('A' + c)));
        // The filter goes on the viewport, which receives the mouse presses, so that eventFilter
        // can turn a press on the text into a click on the circle.
        answerBoxes[c]->viewport()->installEventFilter(this);
    }

    Text2 = textBox(this, "Text2", 9.75, false, true);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vb::setBack(Text2, 0x80000005);
    vb::place(Text2, 2280, 720, 5535, 5175);
    Text2->setAccessibleName(QStringLiteral("Help"));
    Text2->hide();

    Command2 = button(this, "Command2", "Hide Time", 120, 855, "Hide or Display time");
    Nextquestion = button(this, "Nextquestion", "Next Question", 2040, 1215, "Press twice to continue");
    Nextquestion->setDefault(true);
    pause = button(this, "pause", "Pause", 3480, 1215, "Press to Pause, press again to re-start");
    quit = button(this, "quit", "Quit", 4920, 1215, "Quit test");
    Command1 = button(this, "Command1", "End Section", 6360, 1215, "End section and go to review page");
    helpbutt = button(this, "helpbutt", "Help", 7800, 1215, "Pause test and get help");

    connect(Command2, &QPushButton::clicked, this, &Form2::hideTimeClicked);
    connect(Nextquestion, &QPushButton::clicked, this, &Form2::nextQuestionClicked);
    connect(pause, &QPushButton::clicked, this, &Form2::pauseClicked);
    connect(quit, &QPushButton::clicked, this, &Form2::quitClicked);
    connect(Command1, &QPushButton::clicked, this, &Form2::endSectionClicked);
    connect(helpbutt, &QPushButton::clicked, this, &Form2::helpClicked);

    // The screen previews every key, whichever control has the focus (see keyPreview).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The tab order runs through the answer circles, then Next Question, the other buttons, and
    // last the question text.
    QWidget* order[] = {circles[0], circles[1], circles[2], circles[3], circles[4], Nextquestion,
                        Command2,   pause,      quit,       Command1,   helpbutt,   Questiontext};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The timer is single-shot: schedule sets each wait to the instant of the next change instead
    // of a fixed period, and PreciseTimer keeps it to the millisecond.
    Timer1.setSingleShot(true);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &Form2::tick);

    // applied_ is still false here, so this first call sets every control from the default
    // screen_.
    applyScreen(screen_);
}

void Form2::load()
{
    // Only the first call loads the record into screen_; later calls keep the state already shown.
    if (loaded_)
        return;
    loaded_ = true;
    loadTestScreen(screens_.record(), screen_);
    applyScreen(screen_);
}

void Form2::applyScreen(const TestScreen& s)
{
    // Only what differs from what the controls show is set: a repeated tick repaints nothing and
    // a scrolled passage stays where the student left it.
    const bool first = !applied_;
    applied_ = true;
    const auto placeIf = [first](QWidget* w, const TwipsRect& now, const TwipsRect& before) {
        if (first || !(now == before))
            vb::place(w, now.left, now.top, now.width, now.height);
    };
    placeIf(Questiontext, s.questiontext, shown_.questiontext);
    placeIf(questiontext2, s.questiontext2, shown_.questiontext2);
    for (int c = 0; c < 5; ++c) {
        placeIf(circles[c], s.circles[c], shown_.circles[c]);
        placeIf(answerBoxes[c], s.answers[c], shown_.answers[c]);
        // The five boxes share one font, which is reset only when its size or boldness changes.
        if (first || s.answerPoints != shown_.answerPoints || s.answersBold != shown_.answersBold)
            setFontOf(answerBoxes[c], s.answerPoints, s.answersBold);
        vb::setText(answerBoxes[c], s.answerTexts[c]);
    }
    QPushButton* row[5] = {Nextquestion, pause, quit, Command1, helpbutt};
    for (int b = 0; b < 5; ++b)
        if (first || s.buttonLeft[b] != shown_.buttonLeft[b])
            vb::place(row[b], s.buttonLeft[b], 6120, 1215, 315);
    if (first || s.shapeLeft != shown_.shapeLeft) {
        vb::place(Shape1, s.shapeLeft, 840, 855, 495);
        vb::place(Shape2, s.shapeLeft, 360, 855, 975);
    }
    if (first || s.questionBold != shown_.questionBold) {
        setFontOf(Questiontext, 9.75, s.questionBold);
        setFontOf(questiontext2, 9.75, s.questionBold);
    }

    rcbox->setVisible(s.rcboxVisible);
    questiontext2->setVisible(s.questiontext2Visible);
    circles[4]->setVisible(s.circleEVisible);
    Shape1->setVisible(s.shape1Visible);
    Shape2->setVisible(s.shape2Visible);
    test1q9pic->setVisible(s.pictureVisible);
    Shape1->setFill(s.shape1Fill);
    Shape2->setFill(s.shape2Fill);

    vb::setText(rcbox, s.rcbox);
    vb::setText(questiontext2, s.questiontext2Text);
    vb::setText(Questiontext, s.questionText);
    vb::setCaption(sectionname, s.sectionname);
    vb::setCaption(Questnum, s.questnum);
    // An open help text must stay above the controls that were just placed.
    if (Text2->isVisible())
        Text2->raise();
    // shown_ records what the controls now show, for the next call's comparison.
    shown_ = s;
}

void Form2::tick()
{
    Module1& m = screens_.record();
    // No tick runs after endSection or Quit, even if a timeout was already queued.
    if (ended_)
        return;
    if (screens_.platform().modalOpen()) {
        // A box is open (Qt keeps firing timers inside it): no tick until it closes.
        Timer1.start(50);
        return;
    }
    // The clock and question advance only while running is 1. Otherwise schedule below stops the
    // timer.
    if (m.running == 1)
        runningTick();
    schedule();
}

void Form2::runningTick()
{
    Module1& m = screens_.record();
    Platform& platform = screens_.platform();
    loadbank(m);  // in place before the first question is shown
    const TickResult r = ::runningTick(m, platform.now());
    vb::setCaption(TIMELEFT, r.timeLeft);
    vb::setCaption(pace, r.pace);
    // Time running out shows the box, sets running to 0 and ends the section; the return skips
    // drawing the question.
    if (r.expired) {
        ask(QStringLiteral("Time has expired!"), msgbox::OkInfo, QStringLiteral("End of Test"));
        m.running = 0;
        endSection();
        return;
    }
    // The start label shows until runningTick says otherwise, and then the section name replaces
    // it.
    if (!r.showStartLabel) {
        startlabel->hide();
        sectionname->show();
    } else {
        sectionname->hide();
    }
    displayQuestion(m, screen_);
    applyScreen(screen_);
}

void Form2::schedule()
{
    const Module1& m = screens_.record();
    if (ended_ || m.running != 1) {
        Timer1.stop();  // stopped: nothing changes until Pause or Help ends
        return;
    }
    // due is in the same seconds as starttime and now. For example, a wait of 0.4205 s gives
    // ceil(420.5) = 421, plus 1 = 422 ms, while a due already past gives at least 1 ms.
    const double due = m.starttime + nextVisibleChange(m);
    const double wait = due - screens_.platform().now();
    // One millisecond past the boundary, since the tests there are "greater than".
    Timer1.start(std::max(1, static_cast<int>(std::ceil(wait * 1000)) + 1));
}

int Form2::ask(const QString& prompt, int style, const QString& title)
{
    // Qt runs timers inside a modal box's loop, so the timer is stopped for the box and restarted
    // at 0 afterwards, unless the section has ended meanwhile.
    Timer1.stop();
    const int answer = screens_.platform().msgBox(this, prompt, style, title);
    if (!ended_)
        Timer1.start(0);  // catch up with what happened while the box was open
    return answer;
}

void Form2::endSection()
{
    // ended_ is set first so that neither tick nor ask restarts the timer afterwards.
    ended_ = true;
    Timer1.stop();
    hide();
    screens_.showAnswerPage();
}

void Form2::resetNextButton()
{
    Nextquestion->setText(QStringLiteral("Next Question"));
    vb::setFace(Nextquestion, vb::lightGrey);
}

// A checked auto-exclusive radio button cannot be unchecked with setChecked(false), so exclusivity
// is turned off around each uncheck.
void Form2::clearCircles()
{
    for (QRadioButton* c : circles) {
        c->setAutoExclusive(false);
        c->setChecked(false);
        c->setAutoExclusive(true);
    }
}

void Form2::answerClicked(int v)
{
    // Checking the circle here makes a key press or a click on the text look the same as a click
    // on the circle. The button then goes back from "Confirm".
    circles[v - 1]->setChecked(true);
    chooseAnswer(screens_.record(), v);
    resetNextButton();
}

void Form2::nextQuestionClicked()
{
    Module1& m = screens_.record();
    if (m.running == 1) {
        // The answer's time is the clock's at this press, as a tick at this instant would give it.
        runningTick();
        if (ended_)
            return;
    }
    // NeedChoice beeps and asks for a choice. Armed turns the button into a yellow "Confirm", so
    // it takes two presses. Confirmed shows the next question at once. Finished ends the section.
    switch (pressNext(m)) {
    case NextOutcome::NeedChoice:
        screens_.platform().beep();
        ask(QStringLiteral("Please enter a choice before pressing 'next question'"), msgbox::OkInfo, QString());
        return;
    case NextOutcome::Armed:
        Nextquestion->setText(QStringLiteral("Confirm"));
        vb::setFace(Nextquestion, vb::lightYellow);
        return;
    case NextOutcome::Confirmed:
        clearCircles();
        resetNextButton();
        tick();  // the next question shows at once
        return;
    case NextOutcome::Finished:
        clearCircles();
        resetNextButton();
        ask(QStringLiteral("You have finished all questions"), msgbox::OkInfo, QStringLiteral("End of Test"));
        endSection();
        return;
    }
}

void Form2::pauseClicked()
{
    Module1& m = screens_.record();
    Platform& platform = screens_.platform();
    // The interval is opened just before the box and closed just after it, both at platform.now(),
    // so the time spent paused is bracketed.
    beginInterval(m, platform.now());
    vb::setFace(pause, vb::lightYellow);
    ask(QStringLiteral("Test is now paused, press OK to continue. (NOTE: this feature is not available test day.)"),
        msgbox::OkInfo, QStringLiteral("Pause"));
    endInterval(m, platform.now());
    vb::setFace(pause, vb::lightGrey);
    // The tick runs at once so the clock and timer pick up again after the pause.
    tick();
}

void Form2::hideTimeClicked()
{
    Module1& m = screens_.record();
    // hidecount counts presses. Going from 0 to 1 hides the time and pace; the next press makes it
    // 2, resets it to 0 and shows them again.
    m.hidecount += 1;
    if (m.hidecount == 1) {
        TIMELEFT->hide();
        pace->hide();
        Command2->setText(QStringLiteral("show time"));
    } else {
        m.hidecount = 0;
        TIMELEFT->show();
        pace->show();
        Command2->setText(QStringLiteral("hide time"));
    }
}

void Form2::helpClicked()
{
    Module1& m = screens_.record();
    Platform& platform = screens_.platform();
    // The branch depends on m.running, not on whether Text2 is showing. A press while running
    // opens help; any other press closes it.
    if (m.running == 1) {
        vb::setFace(helpbutt, vb::lightYellow);
        beginInterval(m, platform.now());
        Text2->show();
        Text2->raise();
        // The paragraph break is switched before the help text is built, and crlf is put back when
        // help closes.
        m.parabreak = crlf2;
        vb::setText(Text2, testHelpText(m));
        helpbutt->setText(QStringLiteral("Continue"));
        const double t = platform.now();
        // Both arguments are the same instant, since the pause has only just begun.
        vb::setCaption(pauseflash, pausedCaption(t, t));
        pauseflash->show();
        // The timer stays stopped while help is open; closing help restarts it through tick.
        Timer1.stop();
    } else {
        endInterval(m, platform.now());
        vb::setFace(helpbutt, vb::lightGrey);
        Text2->hide();
        helpbutt->setText(QStringLiteral("Help"));
        pauseflash->hide();
        m.parabreak = crlf;
        tick();
    }
}

void Form2::quitClicked()
{
    const Module1& m = screens_.record();
    if (ask(QStringLiteral("Are you sure you want to quit?"), msgbox::YesNoQuestion, QStringLiteral("Quit?")) !=
        msgbox::Yes)
        return;
    // The farewell box is shown only for test 1 of kinds 0 and 2.
    if (m.testnumber == 1 && (m.testkind == 0 || m.testkind == 2))
        ask(farewellText(m.testkind), msgbox::OkInfo, QStringLiteral("Online Prep Course"));
    // ended_ is set before the program ends, so a queued tick does nothing.
    ended_ = true;
    Timer1.stop();
    screens_.platform().endProgram();
}

void Form2::endSectionClicked()
{
    if (ask(QStringLiteral("Are you sure you want to end the test section?"), msgbox::YesNoQuestion,
            QStringLiteral("Quit?")) != msgbox::Yes)
        return;
    // running is set to 0 before the section ends, so a later tick or pressNext treats the section
    // as over.
    screens_.record().running = 0;
    endSection();
}

void Form2::enterPressed()
{
    // Enter clicks the focused button when it is visible, otherwise Next Question. For example,
    // with the focus on Pause, Enter pauses the test.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    (focused && focused->isVisible() ? focused : Nextquestion)->click();
}

bool Form2::keyPreview(QKeyEvent* event)
{
    // A to E and 1 to 5 choose an answer as a click on its circle does; Enter presses Next
    // Question unless another button has the focus (a plain window has no default button).
    const int key = event->key();
    // With Ctrl, Alt or Meta held, the key is not taken, so shortcuts pass through.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    int choice = -1;
    // A to E and 1 to 5 map to 0 to 4; for example D gives 3, which is answer 4. A key for a
    // hidden circle is still consumed.
    if (key >= Qt::Key_A && key <= Qt::Key_E)
        choice = key - Qt::Key_A;
    else if (key >= Qt::Key_1 && key <= Qt::Key_5)
        choice = key - Qt::Key_1;
    if (choice >= 0) {
        if (circles[choice]->isVisible())
            circles[choice]->click();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        enterPressed();
        return true;
    }
    return false;
}

void Form2::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the form itself get the same preview as keys caught by the filter.
    if (!keyPreview(event))
        QWidget::keyPressEvent(event);
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is on every child, so a key is previewed wherever the focus is. A consumed key
    // never reaches the child, so typing A in a text box chooses answer A.
    if (event->type() == QEvent::KeyPress && keyPreview(static_cast<QKeyEvent*>(event)))
        return true;
    // A click on an answer's text chooses it, as a click on its circle does.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int c = 0; c < 5; ++c)
            if (watched == answerBoxes[c]->viewport() && circles[c]->isVisible()) {
                circles[c]->click();
                break;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::closeEvent(QCloseEvent* event)
{
    // Closing the window asks as Quit does; No keeps the section running.
    event->ignore();
    if (!ended_)
        quitClicked();
}
