// The answer page's two costs after a section: building the pace chart for a 30-question section
// (series, both charts, painted), and the answer page on screen after the last confirm (the page
// built from the record and painted), fitted to a 1920 x 1080 window. Under an X server when
// DISPLAY is set, offscreen otherwise.
//   build/bench/bench_answerpage [rounds]
#include "benchsupport.h"
#include "results/pacechart.h"
#include "screens/answerpagescreen.h"
#include "screens/introductionscreen.h"
#include "screens/pacechartview.h"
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

namespace {

// A section answered up to its last question, which is chosen and armed.
struct Run : FittedRun {
    Run()
    {
        screens.introduction()->startButton->click();
        screens.testScreen()->resize(1920, 1080);
    }
    TestScreen* toLastConfirm()
    {
        TestScreen* t = screens.testScreen();
        for (int q = 1; q <= 30; ++q) {
            platform.time += 50;
            t->answerCircles[q % 5]->click();
            t->nextQuestionButton->click();
            if (q < 30)
                t->nextQuestionButton->click();
        }
        return t;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    chooseDisplay();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;

    std::vector<double> pageMs, chartMs;
    for (int i = 0; i < rounds; ++i) {
        Run r;
        TestScreen* t = r.toLastConfirm();
        QElapsedTimer clock;
        clock.start();
        t->nextQuestionButton->click();  // the last confirm: the answer page comes
        AnswerPageScreen* page = r.screens.answerPage();
        page->resize(1920, 1080);
        QCoreApplication::sendPostedEvents();
        page->repaint();
        pageMs.push_back(clock.nsecsElapsed() / 1e6);

        clock.restart();
        page->paceChart->setSeries(paceSeries(r.record));
        page->paceChart->show();
        QCoreApplication::sendPostedEvents();  // the charts' layouts, and their axes' ticks fitted to them
        page->paceChart->repaint();
        chartMs.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("answer page on screen after the last confirm: median %.1f ms, worst %.1f ms (%d sections)\n",
                median(pageMs), *std::max_element(pageMs.begin(), pageMs.end()), rounds);
    std::printf("pace chart of a 30-question section built and painted: median %.1f ms, worst %.1f ms\n",
                median(chartMs), *std::max_element(chartMs.begin(), chartMs.end()));
    return 0;
}
