// Wiring only: the command line, the application, the real platform, the shared record and the
// screens.
#include "bank/bank.h"
#include "buildconfig.h"
#include "screens/screenset.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "ui/qtplatform.h"
#include "ui/widgets.h"
#include "ui/zoom.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStyleFactory>

#include <cstdio>

namespace {

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("catpractice"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velomark Learning"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(buildconfig::version));
}

// The program's own options (state/startup); --help and --version answer and end the program.
struct CommandLine {
    QCommandLineParser parser;
    CommandLine()
    {
        parser.setApplicationDescription(QStringLiteral("Practice for the sections of the computer-adaptive GRE."));
        parser.addHelpOption();
        parser.addVersionOption();
        addStartOptions(parser);
    }
};

[[noreturn]] void refuse(const QString& why)
{
    std::fprintf(stderr, "catpractice: %s\n", qPrintable(why));
    std::exit(2);
}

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

}  // namespace

int main(int argc, char* argv[])
{
    answerHelpAndVersion(argc, argv);
    QApplication app(argc, argv);
    nameTheProgram();
    QtPlatform platform;
    const StartChoice options = chooseStart(app.arguments(), BuildConfig::fromBuild(),
                                            platform.setting(QLatin1String(keptTestSetting)).toString(), carriedTests());
    if (!options.refusal.isEmpty())
        refuse(options.refusal);
    const BuildConfig config = options.config;
    // The installed desktop entry and icon share this id, so docks match windows to them.
    const QString appId = QStringLiteral("example.velomark_learning.CatPractice");
    QGuiApplication::setDesktopFileName(appId);
    // Fusion draws buttons in their palette colour, which the screens use for button states; the
    // scaling style grows what it draws at a fixed size with the screens.
    QApplication::setStyle(new widgets::ScalingStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    SharedRecord record;
    ScreenSet screens(record, platform, config);
    screens.windowIconName = appId;
    if (options.zoom)
        screens.zoom().setForThisRun(*options.zoom);
    if (!screens.start())
        return 1;  // the bank is damaged; the student was told
    return QApplication::exec();
}
