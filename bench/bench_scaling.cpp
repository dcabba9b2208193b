// Cost of drawing the screens at a new factor, and of a confirming Next Question at the fit
// factor of a 1920 x 1080 screen, until the next question is painted. Under an X server (DISPLAY
// set) it paints through it; without one, offscreen, where Qt still lays out and paints every
// widget into the window's backing store.
//   bench/xserver.sh is what the shell benchmarks use; by hand:
//   Xvfb :7 -screen 0 1920x1080x24 & DISPLAY=:7 build/bench/bench_scaling [rounds]
#include "benchsupport.h"
#include "screens/answerpagescreen.h"
#include "screens/introductionscreen.h"
#include "screens/printscreen.h"
#include "screens/screenset.h"
#include "screens/testscreen.h"
#include "state/sharedrecord.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using Run = FittedRun;

int main(int argc, char** argv)
{
    chooseDisplay();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;

    // One resize to a new factor, laid out and painted, for each screen.
    {
        Run r;
        r.screens.introduction()->startButton->click();
        r.platform.answers = {msgbox::Yes};
        TestScreen* test = r.screens.testScreen();
        const QSize a(1920, 1080), b(1600, 900);
        test->resize(a);
        std::vector<std::pair<const char*, ScaledScreen*>> screens = {{"introduction", r.screens.introduction()},
                                                                      {"test screen", test}};
        test->endSectionButton->click();
        r.screens.answerPage()->printTextAreaButton->click();
        screens.push_back({"answer page", r.screens.answerPage()});
        screens.push_back({"print screen", r.screens.printScreen()});
        for (auto& [name, screen] : screens) {
            screen->show();
            std::vector<double> ms;
            double low = 10, high = 0;
            for (int i = 0; i < rounds; ++i) {
                QElapsedTimer t;
                t.start();
                screen->resize(i % 2 ? a : b);
                QCoreApplication::sendPostedEvents();
                screen->repaint();
                ms.push_back(t.nsecsElapsed() / 1e6);
                low = std::min(low, screen->factor());
                high = std::max(high, screen->factor());
            }
            std::printf("%-14s new factor (%.2fx <-> %.2fx; resize, layout, paint): median %.2f ms, worst %.2f ms\n",
                        name, low, high, median(ms), *std::max_element(ms.begin(), ms.end()));
        }
    }

    // A confirming Next Question until the next question is painted, fitted to 1920 x 1080.
    std::vector<double> ms;
    std::unique_ptr<Run> r;
    for (int i = 0; i < rounds; ++i) {
        if (!r || r->record.qnum >= 29) {
            r = std::make_unique<Run>();
            r->screens.introduction()->startButton->click();
            r->screens.testScreen()->resize(1920, 1080);
            QCoreApplication::sendPostedEvents();
            r->screens.testScreen()->repaint();
        }
        TestScreen* test = r->screens.testScreen();
        r->platform.time += 20;
        test->answerCircles[i % 4]->click();
        test->nextQuestionButton->click();  // armed
        QElapsedTimer t;
        t.start();
        test->nextQuestionButton->click();  // confirmed: the next question is laid out
        test->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("confirm to next question painted at %.2fx: median %.2f ms, worst %.2f ms (%d confirms)\n",
                r->screens.testScreen()->factor(), median(ms), *std::max_element(ms.begin(), ms.end()), rounds);
    return 0;
}
