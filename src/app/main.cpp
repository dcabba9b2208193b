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

// The program's own options; --help and --version answer and end the program, and a value that
// is not understood is said on the terminal and ends it with status 2.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption zoom{QStringLiteral("zoom"),
                            QStringLiteral("Draw the screens at PERCENT of their designed size (%1 to %2), or fitted "
                                           "to their windows (fit), for this run. Ctrl+Plus, Ctrl+Minus and Ctrl+0 "
                                           "change it as you go.")
                                .arg(zoomMin)
                                .arg(zoomMax),
                            QStringLiteral("PERCENT|fit")};
    CommandLine()
    {
        parser.setApplicationDescription(QStringLiteral("Practice for the Verbal section of the computer-adaptive GRE."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(zoom);
    }
};

// --help and --version are answered before the windowing system starts, so that they work
// without a display.
void answerHelpAndVersion(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-?" || arg == "-v" || arg == "--version") {
            QCoreApplication probe(argc, argv);
            nameTheProgram();
            CommandLine().parser.process(probe);  // prints and ends the program
        }
    }
}

std::optional<Zoom> zoomOption(const QApplication& app)
{
    CommandLine line;
    line.parser.process(app);
    if (!line.parser.isSet(line.zoom))
        return std::nullopt;
    const std::optional<Zoom> zoom = parseZoom(line.parser.value(line.zoom));
    if (!zoom) {
        std::fprintf(stderr, "catpractice: --zoom takes a percentage from %d to %d or \"fit\", not \"%s\"\n", zoomMin,
                     zoomMax, qPrintable(line.parser.value(line.zoom)));
        std::exit(2);
    }
    return zoom;
}

}  // namespace

int main(int argc, char* argv[])
{
    answerHelpAndVersion(argc, argv);
    QApplication app(argc, argv);
    nameTheProgram();
    const std::optional<Zoom> zoom = zoomOption(app);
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
    if (zoom)
        screens.zoom().setForThisRun(*zoom);
    if (!screens.start())
        return 1;  // the bank is damaged; the student was told
    return QApplication::exec();
}
