// Cost of one tick of the test screen, with the display step: the core part (clock, pace, layout
// of the question) and the whole screen tick (the same plus the controls, which are left alone
// when nothing they show has changed). Runs offscreen with a clock that moves 1 ms a tick.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_tick [ticks]
#include "../tests/fakes/fakeplatform.h"
#include "bank/bank.h"
#include "runner/layout.h"
#include "runner/sectionclock.h"
#include "screens/introductionscreen.h"
#include "screens/screenset.h"
#include "screens/testscreen.h"
#include "state/sharedrecord.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long ticks = argc > 1 ? std::atol(argv[1]) : 200000;

    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens(record, platform, {3, 1, 0, 1});
    screens.start();
    screens.endSplash();
    screens.introduction()->startButton->click();
    TestScreen* f = screens.testScreen();

    // Core: what every tick computes.
    SharedRecord m = record;
    QuestionLayout s;
    QElapsedTimer t;
    t.start();
    for (long i = 0; i < ticks; ++i) {
        loadbank(m);
        runningTick(m, platform.time + i * 0.001);
        displayQuestion(m, s);
    }
    const double coreNs = double(t.nsecsElapsed()) / ticks;

    // The whole screen tick.
    t.restart();
    for (long i = 0; i < ticks; ++i) {
        platform.time += 0.001;
        f->tick();
    }
    const double screenNs = double(t.nsecsElapsed()) / ticks;

    std::printf("core tick with display step: %.0f ns\n", coreNs);
    std::printf("screen tick (TestScreen::tick): %.0f ns\n", screenNs);
    std::printf("ticks: %ld, section time covered: %.0f s\n", ticks, ticks * 0.001);
    return 0;
}
