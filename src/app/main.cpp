// The program's start: the command line, the application, the real platform, the shared record
// and the splash; when the splash is over, the screens' module (screensmodule.h) takes over. This
// file and what it calls hold Qt Widgets only: the libraries of the screens after the splash are
// loaded with them, after the first window, and the splash holds none of them.
#include "app/screensmodule.h"
#include "bank/bank.h"
#include "buildconfig.h"
#include "screens/splashscreen.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"
#include "ui/qtplatform.h"
#include "ui/scaledscreen.h"
#include "ui/widgets.h"
#include "ui/zoom.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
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

// Where the screens' module lies: installed, in the program's library folder; in a build, beside
// the program. Only these two places, both beside the program itself: never a folder the
// environment or the working directory names.
QString screensModulePath()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {here.filePath(QStringLiteral(CAT_SCREENS_MODULE_INSTALLED)),
                                     here.filePath(QStringLiteral("catpractice-screens.so"))})
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    return {};
}

// The start-up's part: it shows the splash, and when the splash is over loads the screens and
// hands them the record and the platform.
class Start final : public SplashHost {
public:
    Start(QtPlatform& platform, SharedRecord& record, const ScreensStart& screens)
        : platform_(platform), record_(record), handOver_(screens), zoom_(&platform)
    {
        if (screens.zoom)
            zoom_.setForThisRun(*screens.zoom);
    }
    ~Start()
    {
        if (screens_)
            close_(screens_);
        delete splash_;
        delete endingSplash_;
    }

    void showSplash()
    {
        splash_ = new SplashScreen(*this);
        splash_->load();
    }

    Platform& platform() override { return platform_; }
    SharedRecord& record() override { return record_; }
    double screenFactor() const override { return screenFactorAt(zoom_.zoom()); }

    void endSplash() override
    {
        if (!splash_)
            return;  // already ended: the tick and a key cannot both load the screens
        SplashScreen* s = splash_;
        splash_ = nullptr;
        OpenScreensFunction open = nullptr;
        QString why = QStringLiteral("its screens (catpractice-screens.so) were not found");
        const QString path = screensModulePath();
        if (!path.isEmpty()) {
            module_.setFileName(path);
            open = reinterpret_cast<OpenScreensFunction>(module_.resolve(openScreensName));
            close_ = reinterpret_cast<CloseScreensFunction>(module_.resolve(closeScreensName));
            if (!open || !close_)
                why = module_.errorString();
        }
        s->hide();
        endingSplash_ = s;
        s->deleteLater();
        if (!open || !close_) {
            platform_.msgBox(nullptr,
                             QStringLiteral("This program cannot go on: %1. Please install it again.").arg(why),
                             msgbox::OkInfo, QGuiApplication::applicationDisplayName());
            QCoreApplication::exit(1);
            return;
        }
        screens_ = open(handOver_);
        if (!screens_)
            QCoreApplication::exit(1);  // the bank is damaged; the student was told
    }

private:
    QtPlatform& platform_;
    SharedRecord& record_;
    ScreensStart handOver_;
    ZoomSetting zoom_;  // the splash's; the screens keep their own
    SplashScreen* splash_ = nullptr;
    QPointer<SplashScreen> endingSplash_;  // hidden, its deleteLater not yet run
    QLibrary module_;  // never unloaded: its code runs until the program ends
    CloseScreensFunction close_ = nullptr;
    ScreenSet* screens_ = nullptr;
};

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
    QApplication::setApplicationDisplayName(programTitle(config.testkind));
    // The installed desktop entry and icon share this id, so docks match windows to them.
    const QString appId = QStringLiteral("example.velomark_learning.CatPractice");
    QGuiApplication::setDesktopFileName(appId);
    // Fusion draws buttons in their palette colour, which the screens use for button states; the
    // scaling style grows what it draws at a fixed size with the screens.
    QApplication::setStyle(new widgets::ScalingStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    SharedRecord record;
    // The splash is on screen before any bank is read, any database opened or any library of the
    // later screens loaded; the screens read the chosen test's bank when it ends.
    startProgram(record, config, platform.screenWidthTwips());
    Start start(platform, record, ScreensStart{&record, &platform, config, options.zoom, appId});
    start.showSplash();
    return QApplication::exec();
}
