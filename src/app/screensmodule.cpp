// The screens' module's entry points (see screensmodule.h).
#include "screensmodule.h"

#include "screens/screenset.h"
#include "ui/qtplatform.h"
#include "ui/qtprinting.h"

// The unique_ptr deletes the screens if the start after the splash fails; on success, release
// hands them to the caller, who gives them back through catpracticeCloseScreens.
extern "C" Q_DECL_EXPORT ScreenSet* catpracticeOpenScreens(const ScreensStart& start)
{
    // The platform handed over prints through this module's code, which is loaded with the
    // screens.
    start.platform->printing = &printWithQt;
    auto screens = std::make_unique<ScreenSet>(*start.record, *start.platform, start.config);
    screens->windowIconName = start.windowIconName;
    if (start.zoom)
        screens->zoom().setForThisRun(*start.zoom);
    if (!screens->startAfterSplash())
        return nullptr;
    return screens.release();
}

extern "C" Q_DECL_EXPORT void catpracticeCloseScreens(ScreenSet* screens)
{
    delete screens;
}
