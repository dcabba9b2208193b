// The journal of a running section: one write of it on the calling thread (median, 99th percentile
// and worst), the same handed to the store's writer thread (what the test screen now waits for),
// and on a fitted 1920 x 1080 screen, question after question, a choice and a confirming Next
// Question each until the screen is painted, the periodic journal between them, as a student
// meets them. Under Xvfb when DISPLAY is set, offscreen otherwise.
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
#include <QThread>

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
    std::printf(
        "journal write on the calling thread: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (%d "
        "writes)\n",
        median(ms), percentile99(ms), *std::max_element(ms.begin(), ms.end()), writes);
    ms.clear();
    for (int i = 0; i < writes; ++i) {
        j.written = QDateTime::currentDateTimeUtc();
        t.start();
        store.writeJournalSoon(QStringLiteral("bench"), j);
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (i % 10 == 0)
            QThread::msleep(2);  // a section writes seconds apart: the thread catches up
    }
    std::printf("journal handed to the writer thread: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                median(ms), percentile99(ms), *std::max_element(ms.begin(), ms.end()));

    // Confirm to next question, painted, on a fitted screen: every confirm writes the journal.
    FittedRun run;
    run.screens.historyPath = dir.filePath(QStringLiteral("screens.sqlite"));
    run.screens.introduction()->startButton->click();
    TestScreen* f = run.screens.testScreen();
    QCoreApplication::processEvents();
    std::vector<double> choice, confirm, periodic;
    const auto settled = [&] {
        QCoreApplication::sendPostedEvents();
        f->repaint();
        return t.nsecsElapsed() / 1e6;
    };
    for (int q = 1; q < 30; ++q) {
        run.platform.time += 40;
        t.start();
        f->answerCircles[q % 5]->click();
        choice.push_back(settled());
        // What the journal's timer does every few seconds of a section.
        t.start();
        run.screens.journalSection();
        periodic.push_back(t.nsecsElapsed() / 1e6);
        f->nextQuestionButton->click();
        t.start();
        f->nextQuestionButton->click();
        confirm.push_back(settled());
        QThread::msleep(5);  // the student reads the next question
    }
    const auto show = [](const char* what, const std::vector<double>& v) {
        std::printf("%s: median %.2f ms, worst %.2f ms, over %zu\n", what, median(v),
                    *std::max_element(v.begin(), v.end()), v.size());
    };
    show("a choice until painted", choice);
    show("the periodic journal (the timer's work on the screen's thread)", periodic);
    show("confirm to next question painted, journal written", confirm);
    run.platform.answers = {msgbox::Yes};
    f->quitButton->click();
    return 0;
}
