// The journal of a running section: one write of it (median and 99th percentile), and a
// confirming Next Question until the next question is painted with the journal written on the
// way, as a student meets it. Under Xvfb when DISPLAY is set, offscreen otherwise.
//   build/bench/bench_journal [writes]
#include "benchsupport.h"
#include "history/historystore.h"
#include "history/journal.h"
#include "screens/introductionscreen.h"
#include "screens/testscreen.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

double percentile99(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

}  // namespace

int main(int argc, char** argv)
{
    chooseDisplay();
    QApplication app(argc, argv);
    const int writes = argc > 1 ? std::atoi(argv[1]) : 2000;

    // A journal of 20 answers written over and over, as a section writes it.
    QTemporaryDir dir;
    HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
    SectionJournal j;
    j.qnum = 21;
    j.elapsed = 1200;
    for (int i = 1; i <= 20; ++i)
        j.answers.push_back({30 + i, 1 + i % 5, 60 * i, 60, 1, 0, 1.2});
    QString error;
    std::vector<double> ms;
    QElapsedTimer t;
    for (int i = 0; i < writes; ++i) {
        j.written = QDateTime::currentDateTimeUtc();
        t.start();
        if (!store.writeJournal(QStringLiteral("bench"), j, &error)) {
            std::fprintf(stderr, "journal not written: %s\n", qPrintable(error));
            return 1;
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("journal write: median %.3f ms, 99th percentile %.3f ms (%d writes)\n", median(ms), percentile99(ms),
                writes);

    // Confirm to next question, painted, on a fitted screen: every confirm writes the journal.
    FittedRun run;
    run.screens.historyPath = dir.filePath(QStringLiteral("screens.sqlite"));
    run.screens.introduction()->startButton->click();
    TestScreen* f = run.screens.testScreen();
    QCoreApplication::processEvents();
    std::vector<double> confirm;
    for (int q = 1; q < 30; ++q) {
        run.platform.time += 40;
        f->answerCircles[q % 5]->click();
        f->nextQuestionButton->click();
        t.start();
        f->nextQuestionButton->click();
        f->repaint();
        confirm.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("confirm to next question painted, journal written: median %.2f ms, worst %.2f ms\n",
                median(confirm), *std::max_element(confirm.begin(), confirm.end()));
    run.platform.answers = {msgbox::Yes};
    f->quitButton->click();
    return 0;
}
