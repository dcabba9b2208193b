// Wiring only: the command line, the application, the real platform, the shared record and the
// screens.
#include "buildconfig.h"
#include "screens/screenset.h"
#include "state/sharedrecord.h"
#include "ui/qtplatform.h"
#include "ui/widgets.h"
#include "ui/zoom.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QStyleFactory>

#include <cstdio>
#include <optional>

namespace {

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("catpractice"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velomark Learning"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(buildconfig::version));
}

struct Options {
    std::optional<Zoom> zoom;
};

// Reads the command line. --help and --version answer and end the program; a value that is not
// understood is said on the terminal and ends it with status 2. Runs before the windowing system
// is needed, so that --help works without a display.
Options readCommandLine(int argc, char* argv[])
{
    QCoreApplication probe(argc, argv);
    nameTheProgram();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Practice for the Verbal section of the computer-adaptive GRE."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption zoomOption(
        QStringLiteral("zoom"),
        QStringLiteral("Draw the screens at PERCENT of their designed size (%1 to %2), or fitted to their "
                       "windows (fit), for this run. Ctrl+Plus, Ctrl+Minus and Ctrl+0 change it as you go.")
            .arg(zoomMin)
            .arg(zoomMax),
        QStringLiteral("PERCENT|fit"));
    parser.addOption(zoomOption);
    parser.process(probe);
    Options options;
    if (parser.isSet(zoomOption)) {
        options.zoom = parseZoom(parser.value(zoomOption));
        if (!options.zoom) {
            std::fprintf(stderr, "catpractice: --zoom takes a percentage from %d to %d or \"fit\", not \"%s\"\n",
                         zoomMin, zoomMax, qPrintable(parser.value(zoomOption)));
            std::exit(2);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char* argv[])
{
    const Options options = readCommandLine(argc, argv);

    QApplication app(argc, argv);
    nameTheProgram();
    QApplication::setApplicationDisplayName(QStringLiteral("GRE CAT Verbal Practice"));
    // The installed desktop entry and icon share this id, so docks match windows to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.velomark_learning.CatPractice"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("example.velomark_learning.CatPractice")));
    // Fusion draws buttons in their palette colour, which the screens use for button states; the
    // scaling style grows what it draws at a fixed size with the screens.
    QApplication::setStyle(new widgets::ScalingStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    QtPlatform platform;
    SharedRecord record;
    ScreenSet screens(record, platform);
    if (options.zoom)
        screens.zoom().setForThisRun(*options.zoom);
    if (!screens.start())
        return 1;  // the bank is damaged; the student was told
    return QApplication::exec();
}
