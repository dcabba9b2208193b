#include "introductionscreen.h"

#include "fulltest/fulltestsequence.h"
#include "screenset.h"
#include "state/introtexts.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption, double l, double t, double w, double h,
                    quint32 faceColour)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    widgets::place(b, l, t, w, h);
    widgets::setFace(b, faceColour);
    widgets::setFont(b, widgets::font(QStringLiteral("MS Sans Serif"), 8.25));
    widgets::fitText(b);
    return b;
}

QRadioButton* option(QWidget* parent, const char* name, const char* caption, double l, double t, double w)
{
    auto* o = new QRadioButton(QString::fromLatin1(caption), parent);
    o->setObjectName(QLatin1String(name));
    widgets::place(o, l, t, w, 495);
    widgets::setBack(o, widgets::lightGrey);
    widgets::setFont(o, widgets::font(QStringLiteral("MS Sans Serif"), 8.25));
    widgets::fitText(o);
    return o;
}

}  // namespace

IntroductionScreen::IntroductionScreen(ScreenSet& screens)
    : ScaledScreen(designedWidth, designedHeight), screens_(screens)
{
    setObjectName(QStringLiteral("introductionScreen"));
    setWindowTitle(QStringLiteral("GMAT/GRE INTRODUCTION"));
    widgets::setBack(this, widgets::lightGrey);
    widgets::setFont(canvas(), widgets::font(QStringLiteral("Times New Roman"), 8.25));
    resize(632, 431);  // designed 9480 x 6465 twips; opened maximised

    titleLabel = new QLabel(canvas());
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setTextFormat(Qt::PlainText);
    widgets::place(titleLabel, 120, 0, 6855, 375);
    widgets::setFont(titleLabel, widgets::font(QStringLiteral("Arial"), 17.25, true));
    widgets::setFore(titleLabel, 0x00000000);

    instructionsButton = button(canvas(), "instructionsButton", "Instructions", 240, 480, 1815, 375, widgets::lightYellow);
    velomarkButton =
        button(canvas(), "velomarkButton", "About the Test Velomark", 240, 960, 1815, 375, widgets::buttonFace);
    howToBuyButton = button(canvas(), "howToBuyButton", "How to buy", 240, 1440, 1815, 375, widgets::buttonFace);
    startButton = button(canvas(), "startButton", "Press to Start", 240, 2280, 1815, 735, 0x0080FF80);
    widgets::setFont(startButton, widgets::font(QStringLiteral("MS Sans Serif"), 8.25, true));
    reviewPriorTestButton =
        button(canvas(), "reviewPriorTestButton", "Review Prior Test", 240, 3120, 1815, 495, 0x008080FF);
    widgets::setFont(reviewPriorTestButton, widgets::font(QStringLiteral("Arial"), 8.25));
    // In the free space of the column: under How to buy, or in its place when it is hidden.
    pastResultsButton =
        button(canvas(), "pastResultsButton", "Past Results", 240, 1860, 1815, 375, widgets::buttonFace);
    pastResultsButton->setToolTip(QStringLiteral("Every section you finished: scores, answer pages, export"));
    // Below Past Results when How to buy is hidden; with How to buy, below the introduction's text.
    practiceButton = button(canvas(), "practiceButton", "Practice", 2760, 6000, 1815, 375, widgets::buttonFace);
    practiceButton->setAccessibleName(QStringLiteral("Practice"));
    practiceButton->setAccessibleDescription(
        QStringLiteral("Practise questions of this test by type: those you missed, those never asked, or all"));
    practiceButton->setToolTip(practiceButton->accessibleDescription());

    // Below the time allowed: the rest of the column is full, and choosing another test is done
    // less often than anything above it.
    changeTestButton = button(canvas(), "changeTestButton", "Change Test", 240, 7500, 1815, 375, widgets::buttonFace);
    changeTestButton->setAccessibleName(QStringLiteral("Change Test"));
    changeTestButton->setAccessibleDescription(
        QStringLiteral("Choose another section or test of the GRE: Math, Verbal or Analytical"));
    changeTestButton->setToolTip(changeTestButton->accessibleDescription());

    skillLevelNote =
        new QLabel(QStringLiteral("Set your skill level for the Test Velomark  (see above- About Test Velomark for "
                                  "more information). This does not adjust the skill level of the test, only "
                                  "the Test Velomark's speed."),
                   canvas());
    skillLevelNote->setObjectName(QStringLiteral("skillLevelNote"));
    skillLevelNote->setTextFormat(Qt::PlainText);
    skillLevelNote->setWordWrap(true);
    skillLevelNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widgets::setFont(skillLevelNote, widgets::font(QStringLiteral("MS Sans Serif"), 8.25));
    widgets::place(skillLevelNote, 120, 3720, 2655, 1095);
    widgets::fitText(skillLevelNote);

    // The options stand 180 twips lower than designed: in the Linux fonts the note above them
    // needs a sixth line.
    highOption = option(canvas(), "highOption", "High (>84 Percentile)", 120, 4860, 2055);
    mediumOption = option(canvas(), "mediumOption", "Medium (50-84 Percentile)", 120, 5220, 2175);
    lowOption = option(canvas(), "lowOption", "Low Scorer (<50 Percentile)", 120, 5580, 2415);
    // The time allowed, in the style of the skill levels: standard, or extended as timed exams
    // grant students who need it.
    QRadioButton** timeOptions[3] = {&standardTimeOption, &timeAndAHalfOption, &doubleTimeOption};
    static const char* const timeNames[3] = {"standardTimeOption", "timeAndAHalfOption", "doubleTimeOption"};
    timeAllowedGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        const QByteArray caption = timeAllowanceName(timeAllowances[i]).toLatin1();
        QRadioButton* o = option(canvas(), timeNames[i], caption.constData(), 120, 6180 + 360 * i, 2175);
        timeAllowedGroup->addButton(o, timeAllowances[i]);
        *timeOptions[i] = o;
    }
    connect(timeAllowedGroup, &QButtonGroup::idToggled, this, [this](int percent, bool on) {
        if (on)
            applyTimeAllowed(percent);
    });

    // The note's last line reaches into the options' top edge: draw it over them, letting clicks
    // through to the options.
    skillLevelNote->raise();
    skillLevelNote->setAttribute(Qt::WA_TransparentForMouseEvents);

    introductionBox = widgets::textBox(canvas(), "introductionBox", widgets::font(QStringLiteral("MS Sans Serif"), 9.75),
                                       Qt::ScrollBarAlwaysOn);
    introductionBox->setAccessibleName(QStringLiteral("Introduction text"));
    widgets::setFore(introductionBox, 0x00000000);
    widgets::place(introductionBox, 2760, 480, 6135, 5415);

    // Designed tab order: Medium, High, Low, Press to Start, (labels), Instructions, How to buy,
    // About the Test Velomark, the text, Review Prior Test; the time allowed follows the levels,
    // Past Results, Practice and Change Test come last.
    QWidget* order[] = {mediumOption,       highOption,       lowOption,       standardTimeOption,
                        timeAndAHalfOption, doubleTimeOption, startButton,     instructionsButton,
                        howToBuyButton,     velomarkButton,   introductionBox, reviewPriorTestButton,
                        pastResultsButton,  practiceButton,   changeTestButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(instructionsButton, &QPushButton::clicked, this,
            [this] { showText(instructionsButton, instructionsText(screens_.record())); });
    connect(velomarkButton, &QPushButton::clicked, this,
            [this] { showText(velomarkButton, velomarkText(screens_.record())); });
    connect(howToBuyButton, &QPushButton::clicked, this,
            [this] { showText(howToBuyButton, howToBuyText(screens_.record())); });
    // Toggled rather than clicked: a screen reader's "toggle" and the arrow keys select an option
    // without a click, and must apply its level too.
    const auto level = [this](QRadioButton* option, SkillLevel l) {
        connect(option, &QRadioButton::toggled, this, [this, l](bool on) {
            if (on)
                applyLevel(l);
        });
    };
    level(highOption, SkillLevel::High);
    level(mediumOption, SkillLevel::Medium);
    level(lowOption, SkillLevel::Low);
    connect(startButton, &QPushButton::clicked, this, &IntroductionScreen::pressToStart);
    connect(reviewPriorTestButton, &QPushButton::clicked, this, [this] { screens_.reviewPriorTest(); });
    connect(pastResultsButton, &QPushButton::clicked, this, [this] {
        hide();
        screens_.showHistory();
    });
    connect(practiceButton, &QPushButton::clicked, this, [this] {
        hide();
        screens_.showPractice();
    });
    connect(changeTestButton, &QPushButton::clicked, this, [this] {
        hide();
        screens_.showChooser();
    });
}

void IntroductionScreen::load()
{
    const SharedRecord& m = screens_.record();
    if (m.showbuy == 0) {
        howToBuyButton->hide();
        const QRectF own = widgets::designedPlace(pastResultsButton);
        widgets::place(pastResultsButton, own.x(), widgets::designedPlace(howToBuyButton).y(), own.width(),
                       own.height());
        widgets::place(practiceButton, own.x(), own.y(), own.width(), own.height());
    }
    showTest();
}

void IntroductionScreen::showTest()
{
    const SharedRecord& m = screens_.record();
    widgets::setText(introductionBox, longLoadText(m));
    widgets::setCaption(titleLabel, introTitle(m.testkind, m.testnumber));
    widgets::fitText(titleLabel);
    if (profileOf(m.testkind).shortIntroText)
        widgets::setText(introductionBox, shortGreText(m));
    if (const int full = screens_.fullTestChosen()) {
        // A full test: its name and how long it takes at the time allowed chosen.
        widgets::setCaption(titleLabel, fullTestTitle(full));
        widgets::fitText(titleLabel);
        widgets::setText(introductionBox, fullTestIntroText(full, timeAllowedGroup->checkedId() > 0
                                                                      ? timeAllowedGroup->checkedId()
                                                                      : 100));
    }
    // The instructions are the text shown, unless a full test's text is.
    for (QPushButton* b : {instructionsButton, velomarkButton, howToBuyButton})
        widgets::setFace(b, b == instructionsButton && !screens_.fullTestChosen() ? widgets::lightYellow
                                                                                  : widgets::buttonFace);
}

void IntroductionScreen::showText(QPushButton* highlighted, const QString& text)
{
    widgets::setText(introductionBox, text);
    for (QPushButton* b : {instructionsButton, velomarkButton, howToBuyButton})
        widgets::setFace(b, b == highlighted ? widgets::lightYellow : widgets::buttonFace);
}

void IntroductionScreen::applyLevel(SkillLevel level)
{
    level_ = level;
    applySkillLevel(screens_.record(), level);
}

void IntroductionScreen::applyChoices(SharedRecord& m) const
{
    m.timepercent = timeAllowedGroup->checkedId() > 0 ? timeAllowedGroup->checkedId() : 100;
    applySkillLevel(m, level_);
}

void IntroductionScreen::applyTimeAllowed(int percent)
{
    screens_.record().timepercent = percent;
    applySkillLevel(screens_.record(), level_);  // the level's pace, stretched to the time allowed
    if (const int full = screens_.fullTestChosen())
        widgets::setText(introductionBox, fullTestIntroText(full, percent));  // the total at this time
}

void IntroductionScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The first control in tab order takes the focus and so becomes the level in force. This is
    // done on the first show, not on a focus event, which a window that is never activated
    // (no window manager) would not get.
    standardTimeOption->setChecked(true);  // standard time at every start
    mediumOption->setChecked(true);  // applies Medium
    mediumOption->setFocus();
}

void IntroductionScreen::pressToStart()
{
    hide();
    screens_.startSection();
}

void IntroductionScreen::closeEvent(QCloseEvent* event)
{
    event->accept();
    screens_.platform().endProgram();
}
