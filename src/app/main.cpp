// Wiring only: the application, the real platform, the shared record and the screens.
#include "screens/screenset.h"
#include "state/sharedrecord.h"
#include "ui/qtplatform.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("catpractice"));
    QApplication::setOrganizationName(QStringLiteral("Velomark Learning"));
    QApplication::setApplicationDisplayName(QStringLiteral("GRE CAT Verbal Practice"));
    // The installed desktop entry and icon share this id, so docks match windows to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.velomark_learning.CatPractice"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("example.velomark_learning.CatPractice")));
    // Fusion draws buttons in their palette colour, which the screens use for button states.
    QApplication::setStyle(new widgets::ScalingStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    QtPlatform platform;
    SharedRecord record;
    ScreenSet screens(record, platform);
    if (!screens.start())
        return 1;  // the bank is damaged; the student was told
    return QApplication::exec();
}
