#include "startup.h"

#include "buildconfig.h"
#include "sharedrecord.h"
#include "testkinds.h"

BuildConfig BuildConfig::fromBuild()
{
    return {buildconfig::testkind, buildconfig::testnumber, buildconfig::offermore, buildconfig::allowprint};
}

void startProgram(SharedRecord& m, const BuildConfig& config, double screenWidthTwips)
{
    m.testkind = config.testkind;
    m.showbuy = 0;
    m.testnumber = config.testnumber;
    m.offermore = config.offermore;
    if (m.testnumber == 1 && m.testkind == 0)
        m.showbuy = 1;
    m.allowprint = config.allowprint;
    m.parabreak = crlf2;
    fillStepWeights(m);
    m.screenwidth = screenWidthTwips;
}
