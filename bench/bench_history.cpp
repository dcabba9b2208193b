// The history's costs, on a temporary database: recording one attempt (one transaction with its
// answers, WAL); listing 10,000 attempts newest first; exporting them to CSV (the time to the
// first row written and in all, and, run on its own thread as Past Results runs it, the longest
// the window's event loop waited meanwhile); and Past Results opened with them, fitted to a
// 1920 x 1080 window, its table and chart built and painted: the first time (the screen built
// too), again (read afresh), and sorted by the mean time ratio (every attempt's answers
// averaged). Under an X server when DISPLAY is set, offscreen otherwise.
//   build/bench/bench_history [attempts]
#include "benchsupport.h"
#include "history/attempttable.h"
#include "history/historystore.h"
#include "screens/historyscreen.h"
#include "screens/introductionscreen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Takes the CSV and notes when its first bytes came.
class TimedSink : public QIODevice {
public:
    QElapsedTimer clock;
    double firstMs = -1;
    qint64 bytes = 0;

protected:
    qint64 writeData(const char*, qint64 size) override
    {
        if (firstMs < 0)
            firstMs = clock.nsecsElapsed() / 1e6;
        bytes += size;
        return size;
    }
    qint64 readData(char*, qint64) override { return -1; }
};

}  // namespace

int main(int argc, char** argv)
{
    chooseDisplay();
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    BenchHistory history(QDateTime::currentDateTimeUtc());
    const QString& path = history.path;
    std::unique_ptr<HistoryStore>& store = history.store;
    Attempt& a = history.section;
    for (int i = 1; i <= 31; ++i) {
        a.answers[i].askedindex = 30 + i;
        a.answers[i].yourans = 1 + i % 5;
        a.answers[i].rightans = 1 + i % 4;
        a.answers[i].tminutes = i % 2;
        a.answers[i].tseconds = i;
        a.answers[i].tpratio = 1.2;
    }
    std::vector<double> ms;
    QString error;
    for (int i = 0; i < count; ++i) {
        a.finished = a.finished.addSecs(60);
        QElapsedTimer t;
        t.start();
        a.sectscore = 20 + i % 35;
        if (!store->record(a, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    QElapsedTimer t;
    t.start();
    const std::size_t listed = store->attempts().size();
    const double listMs = t.nsecsElapsed() / 1e6;
    store.reset();

    // The export as Past Results reads it: a connection of its own, every answer in one query.
    TimedSink csv;
    csv.open(QIODevice::WriteOnly);
    csv.clock.start();
    if (!HistoryStore::exportCsv(path, &csv, {}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double exportMs = csv.clock.nsecsElapsed() / 1e6;
    std::printf("export %d attempts to CSV (%.1f MB): first row written after %.1f ms, all in %.0f ms\n", count,
                csv.bytes / 1e6, csv.firstMs, exportMs);
    {
        // To a file, on the export's own thread, with the event loop running: how long the
        // window could not answer is the longest gap between two ticks of a 5 ms timer.
        QTemporaryDir documents;
        HistoryExport job(path, documents.path(), QDateTime::currentDateTime());
        QElapsedTimer loop;
        double longestGap = 0, last = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const double now = loop.nsecsElapsed() / 1e6;
            longestGap = std::max(longestGap, now - last);
            last = now;
        });
        QString written, failed;
        bool ended = false;
        QObject::connect(&job, &HistoryExport::finished, [&](const QString& w, const QString& e) {
            written = w;
            failed = e;
            ended = true;
        });
        loop.start();
        probe.start(5);
        job.start();
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double fileMs = loop.nsecsElapsed() / 1e6;
        if (written.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(failed));
            return 1;
        }
        std::printf(
            "export %d attempts to a CSV file on its own thread: %.0f ms; the window's event loop waited "
            "%.1f ms at most meanwhile\n",
            count, fileMs, longestGap);
    }
    std::printf("record one attempt (30 answers): median %.2f ms, 99th percentile %.2f ms, over %d\n",
                ms[ms.size() / 2], ms[ms.size() * 99 / 100], count);
    std::printf("list %zu attempts newest first (every header): %.1f ms\n", listed, listMs);

    t.restart();
    { HistoryStore opened(path); }
    std::printf("open the history with %d attempts (integrity check included): %.1f ms\n", count, t.nsecsElapsed() / 1e6);

    FittedRun run;
    run.screens.historyPath = path;
    IntroductionScreen* intro = run.screens.introduction();
    const auto onScreen = [&run] {
        HistoryScreen* h = run.screens.historyScreen();
        h->resize(1920, 1080);
        QCoreApplication::sendPostedEvents();
        h->repaint();
        return h;
    };
    t.restart();
    intro->pastResultsButton->click();
    HistoryScreen* h = onScreen();
    const double firstMs = t.nsecsElapsed() / 1e6;
    if (h->attemptTable->model()->rowCount() != count) {
        std::fprintf(stderr, "the table lists %d attempts, not %d\n", h->attemptTable->model()->rowCount(), count);
        return 1;
    }
    std::vector<double> againMs, sortMs;
    for (int round = 0; round < 10; ++round) {
        h->backButton->click();
        t.restart();
        intro->pastResultsButton->click();
        onScreen();
        againMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        h->attemptTable->sortByColumn(AttemptTableModel::MeanRatio, Qt::DescendingOrder);
        QCoreApplication::processEvents();  // the view lays its rows out on a zero timer
        h->attemptTable->viewport()->repaint();
        if (!h->model()->line(0) || !h->model()->line(0)->meanRatio) {
            std::fprintf(stderr, "the sorted table shows no ratio\n");
            return 1;
        }
        sortMs.push_back(t.nsecsElapsed() / 1e6);
        h->attemptTable->sortByColumn(AttemptTableModel::Finished, Qt::DescendingOrder);
    }
    std::printf("Past Results with %d attempts on screen (table and chart): first %.1f ms (screen built), "
                "again median %.1f ms, worst %.1f ms\n",
                count, firstMs, median(againMs), *std::max_element(againMs.begin(), againMs.end()));
    std::printf("sorted by mean time ratio and painted: median %.1f ms\n", median(sortMs));
    return 0;
}
