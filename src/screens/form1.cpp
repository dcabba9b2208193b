#include "form1.h"

#include "screens.h"
#include "state/introtexts.h"
#include "state/module1.h"
#include "state/startup.h"
#include "state/testkinds.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QCloseEvent>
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
    vb::place(b, l, t, w, h);
    vb::setFace(b, faceColour);
    b->setFont(vb::font(QStringLiteral("MS Sans Serif"), 8.25));
    vb::fitText(b);
    return b;
}

QRadioButton* option(QWidget* parent, const char* name, const char* caption, double l, double t, double w)
{
    auto* o = new QRadioButton(QString::fromLatin1(caption), parent);
    o->setObjectName(QLatin1String(name));
    vb::place(o, l, t, w, 495);
    vb::setBack(o, vb::lightGrey);
    o->setFont(vb::font(QStringLiteral("MS Sans Serif"), 8.25));
    vb::fitText(o);
    return o;
}

}  // namespace

Form1::Form1(ScreenSet& screens) : QWidget(nullptr), screens_(screens)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("GMAT/GRE INTRODUCTION"));
    vb::setBack(this, vb::lightGrey);
    setFont(vb::font(QStringLiteral("Times New Roman"), 8.25));
    resize(632, 431);  // designed 9480 x 6465 twips; opened maximised

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    vb::place(Label1, 120, 0, 6855, 375);
    Label1->setFont(vb::font(QStringLiteral("Arial"), 17.25, true));
    vb::setFore(Label1, 0x00000000);

    helpbutt = button(this, "helpbutt", "Instructions", 240, 480, 1815, 375, vb::lightYellow);
    velomarkbutt = button(this, "velomarkbutt", "About the Test Velomark", 240, 960, 1815, 375, vb::buttonFace);
    hintsbutt = button(this, "hintsbutt", "How to buy", 240, 1440, 1815, 375, vb::buttonFace);
    Command4 = button(this, "Command4", "Press to Start", 240, 2280, 1815, 735, 0x0080FF80);
    Command4->setFont(vb::font(QStringLiteral("MS Sans Serif"), 8.25, true));
    Command1 = button(this, "Command1", "Review Prior Test", 240, 3120, 1815, 495, 0x008080FF);
    Command1->setFont(vb::font(QStringLiteral("Arial"), 8.25));

    Label3 = new QLabel(QStringLiteral("Set your skill level for the Test Velomark  (see above- About Test Velomark for "
                                       "more information). This does not adjust the skill level of the test, only "
                                       "the Test Velomark's speed."),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setFont(vb::font(QStringLiteral("MS Sans Serif"), 8.25));
    vb::place(Label3, 120, 3720, 2655, 1095);
    vb::fitText(Label3);

    // The options stand 180 twips lower than designed: in the Linux fonts the note above them
    // needs a sixth line.
    high = option(this, "high", "High (>84 Percentile)", 120, 4860, 2055);
    medium = option(this, "medium", "Medium (50-84 Percentile)", 120, 5220, 2175);
    low = option(this, "low", "Low Scorer (<50 Percentile)", 120, 5580, 2415);

    Text2 = vb::textBox(this, "Text2", vb::font(QStringLiteral("MS Sans Serif"), 9.75), Qt::ScrollBarAlwaysOn);
    Text2->setAccessibleName(QStringLiteral("Introduction text"));
    vb::setFore(Text2, 0x00000000);
    vb::place(Text2, 2760, 480, 6135, 5415);

    // Designed tab order: medium, high, low, Press to Start, (labels), Instructions, How to buy,
    // About the Test Velomark, the text, Review Prior Test.
    QWidget* order[] = {medium, high, low, Command4, helpbutt, hintsbutt, velomarkbutt, Text2, Command1};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(helpbutt, &QPushButton::clicked, this,
            [this] { showText(helpbutt, instructionsText(screens_.record())); });
    connect(velomarkbutt, &QPushButton::clicked, this,
            [this] { showText(velomarkbutt, velomarkText(screens_.record())); });
    connect(hintsbutt, &QPushButton::clicked, this,
            [this] { showText(hintsbutt, howToBuyText(screens_.record())); });
    // Toggled rather than clicked: a screen reader's "toggle" and the arrow keys select an option
    // without a click, and must apply its level too.
    const auto level = [this](QRadioButton* option, SkillLevel l) {
        connect(option, &QRadioButton::toggled, this, [this, l](bool on) {
            if (on)
                applyLevel(l);
        });
    };
    level(high, SkillLevel::High);
    level(medium, SkillLevel::Medium);
    level(low, SkillLevel::Low);
    connect(Command4, &QPushButton::clicked, this, &Form1::pressToStart);
    connect(Command1, &QPushButton::clicked, this, [this] { screens_.reviewPriorTest(); });
}

void Form1::load()
{
    const Module1& m = screens_.record();
    if (m.showbuy == 0)
        hintsbutt->hide();
    vb::setText(Text2, longLoadText(m));
    vb::setCaption(Label1, introTitle(m.testkind, m.testnumber));
    vb::fitText(Label1);
    if (m.testkind == 3 || m.testkind == 4)
        vb::setText(Text2, shortGreText(m));
}

void Form1::showText(QPushButton* highlighted, const QString& text)
{
    vb::setText(Text2, text);
    for (QPushButton* b : {helpbutt, velomarkbutt, hintsbutt})
        vb::setFace(b, b == highlighted ? vb::lightYellow : vb::buttonFace);
}

void Form1::applyLevel(SkillLevel level)
{
    applySkillLevel(screens_.record(), level);
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The first control in tab order takes the focus and so becomes the level in force. This is
    // done on the first show, not on a focus event, which a window that is never activated
    // (no window manager) would not get.
    medium->setChecked(true);  // applies Medium
    medium->setFocus();
}

void Form1::pressToStart()
{
    screens_.record().running = 1;
    hide();
    screens_.showTestScreen();
}

void Form1::closeEvent(QCloseEvent* event)
{
    event->accept();
    screens_.platform().endProgram();
}
