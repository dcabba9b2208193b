// Past Results as a student meets it, on a history of each size built as a student builds one
// (bench/benchsupport.h, fillVariedHistory: three sections, five tests, items and answers of
// their own, practice answers among them): a fresh run of the program on it (the splash ended,
// the history opened after it), a click on Past Results until the screen is settled and painted,
// fitted to 1920 x 1080; then the other ways into the history, each until settled: the trends
// shown and hidden, the table sorted, an attempt opened and Past Results again from its page, an
// attempt deleted, and Practice's choice opened. Each figure is the longest the window's event
// loop could not answer input (a probe timer's longest gap) and the time to the settled screen.
// Under an X server when DISPLAY is set, offscreen otherwise.
//   build/bench/bench_pastresults [attempts ...]      (500 2000 10000 by default)
//   build/bench/bench_pastresults --fill PATH N: only builds a history of N attempts at PATH
#include "benchsupport.h"
#include "history/attempttable.h"
#include "screens/answerpagescreen.h"
#include "screens/historyscreen.h"
#include "screens/introductionscreen.h"
#include "screens/practicescreen.h"
#include "screens/trendview.h"

#include <QAbstractEventDispatcher>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

struct Timing {
    double settledMs = 0;  // from the action to its screen painted, nothing left to do
    double frozenMs = 0;   // the longest the event loop did not run meanwhile
};

// Runs `action` from the event loop, as a click would be, and lets the loop run until `done`
// holds and nothing is left to do; the screen `shown()` returns is then painted. A 2 ms probe
// timer measures how long the loop could not answer.
Timing timed(
    const std::function<void()>& action, const std::function<QWidget*()>& shown,
    const std::function<bool()>& done = [] { return true; })
{
    Timing t;
    QElapsedTimer clock;
    double last = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        t.frozenMs = std::max(t.frozenMs, now - last);
        last = now;
    });
    bool acted = false;
    QTimer::singleShot(0, [&] {
        clock.start();
        last = 0;
        probe.start(2);
        action();
        acted = true;
    });
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    while (!acted)
        loop->processEvents(QEventLoop::AllEvents);
    // Settled: what was posted has run (layouts, a model's reset, results of a worker) and the
    // screen is painted.
    for (;;) {
        while (loop->processEvents(QEventLoop::AllEvents)) {
        }
        if (done())
            break;
        loop->processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (QWidget* w = shown())
        w->repaint();
    t.settledMs = clock.nsecsElapsed() / 1e6;
    const double now = t.settledMs;
    t.frozenMs = std::max(t.frozenMs, now - last);
    probe.stop();
    return t;
}

struct Series {
    const char* what;
    std::vector<double> settled, frozen;
    void add(const Timing& t)
    {
        settled.push_back(t.settledMs);
        frozen.push_back(t.frozenMs);
    }
};

void report(int attempts, const std::vector<Series>& all)
{
    std::printf("%d attempts\n", attempts);
    for (const Series& s : all)
        std::printf("  %-44s settled median %6.1f ms, worst %6.1f ms; window frozen at most %6.1f ms\n", s.what,
                    median(s.settled), *std::max_element(s.settled.begin(), s.settled.end()),
                    *std::max_element(s.frozen.begin(), s.frozen.end()));
}

bool chartDrawn(HistoryScreen* h)
{
    return !h->scoreChart->chart()->series().isEmpty();
}

int benchSize(int attempts, int runs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    QString error;
    {
        HistoryStore store(path);
        if (!fillVariedHistory(store, attempts, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    std::vector<Series> all = {{"fresh run: Past Results clicked", {}, {}},
                               {"Past Results again", {}, {}},
                               {"Trends by Type shown", {}, {}},
                               {"Score Chart shown again", {}, {}},
                               {"sorted by mean time ratio", {}, {}},
                               {"an attempt opened (its answer page)", {}, {}},
                               {"Past Results from the attempt's page", {}, {}},
                               {"an attempt deleted", {}, {}},
                               {"Practice's choice opened", {}, {}}};
    for (int run = 0; run < runs; ++run) {
        FittedRun r(path);
        IntroductionScreen* intro = r.screens.introduction();
        const auto history = [&r]() -> QWidget* { return r.screens.historyScreen(); };
        all[0].add(timed([&] { intro->pastResultsButton->click(); }, history,
                         [&] { return chartDrawn(r.screens.historyScreen()); }));
        HistoryScreen* h = r.screens.historyScreen();
        if (h->attemptTable->model()->rowCount() != attempts - run) {  // one deleted a run
            std::fprintf(stderr, "the table lists %d attempts, not %d\n", h->attemptTable->model()->rowCount(),
                         attempts - run);
            return 1;
        }
        h->backButton->click();
        all[1].add(timed([&] { intro->pastResultsButton->click(); }, history, [&] { return chartDrawn(h); }));
        all[2].add(timed([&] { h->trendsButton->click(); }, history, [&] { return !h->trendView->charts().empty(); }));
        all[3].add(timed([&] { h->trendsButton->click(); }, history));
        all[4].add(
            timed([&] { h->attemptTable->sortByColumn(AttemptTableModel::MeanRatio, Qt::DescendingOrder); }, history));
        h->attemptTable->sortByColumn(AttemptTableModel::Finished, Qt::DescendingOrder);
        all[5].add(timed([&] { h->openButton->click(); }, [&r]() -> QWidget* { return r.screens.answerPage(); }));
        if (!r.screens.answerPage() || !r.screens.answerPage()->isVisible()) {
            std::fprintf(stderr, "no answer page: %s\n",
                         r.platform.boxes.empty() ? "" : qPrintable(r.platform.boxes.back().prompt));
            return 1;
        }
        all[6].add(
            timed([&] { r.screens.answerPage()->pastResultsButton->click(); }, history, [&] { return chartDrawn(h); }));
        r.platform.answers = {msgbox::Yes};
        all[7].add(timed([&] { h->deleteButton->click(); }, history, [&] { return chartDrawn(h); }));
        h->backButton->click();
        all[8].add(
            timed([&] { intro->practiceButton->click(); }, [&r]() -> QWidget* { return r.screens.practiceScreen(); }));
        r.screens.practiceScreen()->backButton->click();
    }
    report(attempts, all);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    chooseDisplay();
    QApplication app(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--fill") == 0) {
        HistoryStore store(QString::fromLocal8Bit(argv[2]));
        QString error;
        if (!fillVariedHistory(store, std::atoi(argv[3]), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {500, 2000, 10000};
    for (const int n : sizes)
        if (benchSize(n, 5) != 0)
            return 1;
    return 0;
}
