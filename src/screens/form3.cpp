#include "form3.h"

#include "screens.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QCloseEvent>

Form3::Form3(ScreenSet& screens) : QWidget(nullptr), screens_(screens)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("ANSWER PAGE: Click \"How to..\" for column explanations."));
    vb::setBack(this, vb::white);
    resize(twips::toPx(10830), twips::toPx(7500));
}

void Form3::closeEvent(QCloseEvent* event)
{
    event->accept();
    screens_.platform().endProgram();
}
