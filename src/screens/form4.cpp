/*
 * Shows text handed over by the answer page at full size and prints an image of this window. The
 * constructor builds a hidden text box without scroll bars and two buttons; load centres the
 * buttons from the record's screen width. print fills the box from the record's printtext and
 * hides the buttons while grabbing the window. Print, Cancel and closing the window all return to
 * the answer page.
 */
#include "form4.h"

#include "form3.h"
#include "screens.h"
#include "state/module1.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

Form4::Form4(ScreenSet& screens) : QWidget(nullptr), screens_(screens)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Print Question"));
    vb::setBack(this, vb::highlightText);
    resize(twips::toPx(9405), twips::toPx(8565));

    // No scroll bars: what is printed is the box's image.
    Text1 = vb::textBox(this, "Text1", vb::font(QStringLiteral("MS Sans Serif"), 8.25), Qt::ScrollBarAlwaysOff);
    vb::place(Text1, 120, 0, 9195, 8535);
    Text1->setAccessibleName(QStringLiteral("Text to print"));
    Text1->hide();

    Command1 = new QPushButton(QStringLiteral("Is printer ready?"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(vb::font(QStringLiteral("MS Sans Serif"), 12, true));
    vb::setFace(Command1, 0x0080FF80);
    vb::place(Command1, 960, 2400, 2535, 735);
    Command2 = new QPushButton(QStringLiteral("Cancel printing"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(vb::font(QStringLiteral("MS Sans Serif"), 12, true));
    vb::setFace(Command2, 0x008080FF);
    vb::place(Command2, 960, 3360, 2535, 735);

    connect(Command1, &QPushButton::clicked, this, &Form4::print);
    connect(Command2, &QPushButton::clicked, this, &Form4::cancel);
}

void Form4::load()
{
    // The buttons stand in the middle of the screen.
    const double left = static_cast<float>((screens_.record().screenwidth - 1800) / 2);
    // For example, a screenwidth of 12000 gives (12000 - 1800) / 2 = 5100 twips as both buttons'
    // left edge.
    vb::place(Command1, left, 2400, 2535, 735);
    vb::place(Command2, left, 3360, 2535, 735);
}

void Form4::print()
{
    Platform& platform = screens_.platform();
    // The box is shown and the buttons hidden before the grab, so the image holds only the text.
    // The change is undone right after, whether or not printing worked.
    Text1->show();
    Command1->hide();
    Command2->hide();
    vb::setText(Text1, screens_.record().printtext);
    QString where, error;
    const bool printed = platform.printImage(grab().toImage(), QStringLiteral("Answer page text"), &where, &error);
    Text1->hide();
    Command1->show();
    Command2->show();
    // A non-empty where after success means the image went to that file instead of a printer.
    if (!printed)
        platform.msgBox(this, error, msgbox::OkInfo, QStringLiteral("Print Question"));
    else if (!where.isEmpty())
        platform.msgBox(this, QStringLiteral("No printer is set up, so the page was saved as %1.").arg(where),
                        msgbox::OkInfo, QStringLiteral("Print Question"));
    // The answer page returns after every print attempt, successful or not.
    cancel();
}

void Form4::cancel()
{
    hide();
    // The answer page is shown only when form3() returns one.
    if (Form3* page = screens_.form3())
        page->show();
}

void Form4::closeEvent(QCloseEvent* event)
{
    // Closing the print screen cancels printing.
    event->ignore();
    cancel();
}
