#pragma once
// The screens' module: everything after the splash (the screens, the history, the charts and
// printing, with Qt SQL, Qt Charts and Qt Print Support), loaded by the program's start-up when
// the splash ends, so that the first window waits for none of it and the splash holds none of it.

#include "state/startup.h"
#include "ui/zoom.h"

#include <QString>

#include <optional>

struct SharedRecord;
class QtPlatform;
class ScreenSet;

// What the start-up hands over: the record it filled for the splash, its platform, and the
// command line's choices.
struct ScreensStart {
    SharedRecord* record = nullptr;
    QtPlatform* platform = nullptr;
    BuildConfig config{};
    std::optional<Zoom> zoom;   // for this run, from the command line
    QString windowIconName;
};

// The module's entry points, looked up by these names. Open builds the screens and shows the
// introduction; it returns nothing when the chosen test's bank is damaged (a box said so) and the
// program must end. Close takes them down, before the application goes.
extern "C" {
using OpenScreensFunction = ScreenSet* (*)(const ScreensStart& start);
using CloseScreensFunction = void (*)(ScreenSet* screens);
}
inline constexpr char openScreensName[] = "catpracticeOpenScreens";
inline constexpr char closeScreensName[] = "catpracticeCloseScreens";
