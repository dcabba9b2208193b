#pragma once
// The build's configuration, the choice of section and test a run starts on, and the start-up
// steps that only touch the record.

#include "ui/zoom.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QCommandLineParser;
struct CarriedTest;
struct SharedRecord;

struct BuildConfig {
    int testkind;  // the section a run starts on when none was chosen
    int testnumber;
    int offermore;
    int allowprint;
    int fulltest = 0;  // Full GRE Test N chosen on the command line (GRE Verbal N is the test); 0: none

    // The constants this build was configured with.
    static BuildConfig fromBuild();
};

// The platform setting that keeps the test last chosen in the program, as "gre-math/1".
inline constexpr char keptTestSetting[] = "test";
QString keptTestValue(int testkind, int testnumber);

// What a run starts on: the command line's section and test for this run, else the test chosen
// last in the program (if it is still carried), else the build's.
struct StartChoice {
    BuildConfig config{};
    std::optional<Zoom> zoom;  // --zoom, for this run
    QString refusal;           // not empty: nothing starts; said on the terminal, status 2
};

// The options the program understands (--zoom, --section, --test), for the run and for --help.
void addStartOptions(QCommandLineParser& parser);

// Reads `arguments` (the program's name first) against the tests `carried`. A section or test not
// carried, or a value not understood, is refused with a message that names what is carried.
StartChoice chooseStart(const QStringList& arguments, const BuildConfig& build, const QString& kept,
                        const std::vector<CarriedTest>& carried);

// "gre-verbal (tests 1, 2, 3), gre-math (test 1)": what a refusal offers instead.
QString carriedText(const std::vector<CarriedTest>& carried);

// Sets the configuration, the paragraph separator, the step weights and the screen width.
void startProgram(SharedRecord& m, const BuildConfig& config, double screenWidthTwips);
