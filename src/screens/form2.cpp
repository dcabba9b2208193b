#include "form2.h"

#include "screens.h"
#include "ui/platform.h"
#include "ui/widgets.h"

#include <QCloseEvent>

Form2::Form2(ScreenSet& screens) : QWidget(nullptr), screens_(screens)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("GMAT/GRE TEST"));
    vb::setBack(this, vb::white);
    resize(632, 451);  // designed 9480 x 6765 twips; opened maximised
}

void Form2::closeEvent(QCloseEvent* event)
{
    event->accept();
    screens_.platform().endProgram();
}
