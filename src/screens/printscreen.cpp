#include "printscreen.h"

#include "answerpagescreen.h"
#include "pageprints.h"
#include "results/explanations.h"
#include "screenset.h"
#include "state/sharedrecord.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

PrintScreen::PrintScreen(ScreenSet& screens) : ScaledScreen(9405, 8565), screens_(screens)
{
    setObjectName(QStringLiteral("printScreen"));
    setWindowTitle(QStringLiteral("Print Question"));
    widgets::setBack(this, widgets::highlightText);
    resize(twips::toPx(9405), twips::toPx(8565));

    // No scroll bars: what is printed is the box's image.
    printTextBox = widgets::textBox(canvas(), "printTextBox", widgets::font(QStringLiteral("MS Sans Serif"), 8.25),
                                    Qt::ScrollBarAlwaysOff);
    widgets::place(printTextBox, 120, 0, 9195, 8535);
    printTextBox->setAccessibleName(QStringLiteral("Text to print"));
    printTextBox->hide();

    printButton = new QPushButton(QStringLiteral("Is printer ready?"), canvas());
    printButton->setObjectName(QStringLiteral("printButton"));
    widgets::setFont(printButton, widgets::font(QStringLiteral("MS Sans Serif"), 12, true));
    widgets::setFace(printButton, 0x0080FF80);
    widgets::place(printButton, 960, 2400, 2535, 735);
    cancelButton = new QPushButton(QStringLiteral("Cancel printing"), canvas());
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    widgets::setFont(cancelButton, widgets::font(QStringLiteral("MS Sans Serif"), 12, true));
    widgets::setFace(cancelButton, 0x008080FF);
    widgets::place(cancelButton, 960, 3360, 2535, 735);

    connect(printButton, &QPushButton::clicked, this, &PrintScreen::print);
    connect(cancelButton, &QPushButton::clicked, this, &PrintScreen::cancel);
}

void PrintScreen::load()
{
    placeButtons();
}

void PrintScreen::rescaled()
{
    placeButtons();
}

void PrintScreen::placeButtons()
{
    // The buttons stand in the middle of the screen: of the screen's width as the designed
    // twips of this factor count it, from the window's left edge (the canvas may stand right of
    // it, in the window's middle).
    const double left = static_cast<float>((screens_.record().screenwidth / factor() - 1800) / 2) -
                        twips::fromPx(canvas()->x()) / factor();
    widgets::place(printButton, left, 2400, 2535, 735);
    widgets::place(cancelButton, left, 3360, 2535, 735);
}

void PrintScreen::print()
{
    Platform& platform = screens_.platform();
    printTextBox->show();
    printButton->hide();
    cancelButton->hide();
    widgets::setText(printTextBox, screens_.record().printtext);
    // The whole text, as text on as many pages as it needs (the box shows only its beginning); or
    // the chart the answer page showed, drawn at the printer's resolution.
    PrintJob job;
    job.name = QStringLiteral("Answer page text");
    if (picture_) {
        job.name = QStringLiteral("Pace chart");
        job.widget = picture_;
        job.header = sectionHeading(screens_.record(), sectionDateText(screens_));
    } else {
        job.text = screens_.record().printtext;
        job.html = html_;
        job.font = QFont(widgets::fontFamily(QStringLiteral("Arial")));
        job.font.setPointSizeF(10);
    }
    printTextBox->hide();
    printButton->show();
    cancelButton->show();
    platform.printAndTell(this, job, QStringLiteral("Print Question"));
    cancel();
}

void PrintScreen::setPicture(QWidget* picture)
{
    picture_ = picture;
}

void PrintScreen::setRichText(const QString& html)
{
    html_ = html;
}

void PrintScreen::cancel()
{
    hide();
    if (AnswerPageScreen* page = screens_.answerPage())
        page->show();
}

void PrintScreen::closeEvent(QCloseEvent* event)
{
    // Closing the print screen cancels printing.
    event->ignore();
    cancel();
}
