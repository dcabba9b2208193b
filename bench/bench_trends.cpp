// The trends by question type and the items Practice offers, on a temporary history of GRE
// Verbal attempts of 30 answers each (every tier, a third of them wrong) and a few hundred practice
// answers: the trends read (every attempt's share right by type and the weakest type of the last
// five), the same counts grouped from every answer instead, each item's latest answer read, and
// Past Results' trends read, drawn and painted, fitted to a 1920 x 1080 window. Under an X server
// when DISPLAY is set, offscreen otherwise.
//   build/bench/bench_trends [attempts]
#include "benchsupport.h"
#include "history/historystore.h"
#include "screens/historyscreen.h"
#include "screens/introductionscreen.h"
#include "screens/trendview.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

template <typename F>
std::vector<double> timed(int rounds, F&& f)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

void report(const char* what, const std::vector<double>& ms)
{
    std::printf("%s: median %.1f ms, worst %.1f ms, over %zu\n", what, median(ms),
                *std::max_element(ms.begin(), ms.end()), ms.size());
}

}  // namespace

int main(int argc, char** argv)
{
    chooseDisplay();
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    BenchHistory history(QDateTime::currentDateTimeUtc().addSecs(-60 * count));
    const QString& path = history.path;
    std::unique_ptr<HistoryStore>& store = history.store;
    Attempt& a = history.section;
    QString error;
    for (int i = 0; i < count; ++i) {
        a.finished = a.finished.addSecs(60);
        for (int p = 1; p <= 30; ++p) {
            Attempt::Answer& r = a.answers[p];
            r.askedindex = 30 * ((i + p) % 3) + p;
            r.rightans = 2;
            r.yourans = (i + 2 * p) % 3 == 0 ? 4 : 2;
            r.tminutes = 0;
            r.tseconds = 40;
            r.tpratio = 0.8;
        }
        if (!store->record(a, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    for (int i = 0; i < 300; ++i) {
        PracticeAnswer p;
        p.answered = QDateTime::currentDateTimeUtc();
        p.bankindex = 4 + i % 87;
        p.yourans = 1 + i % 2;
        p.rightans = 1;
        if (!store->recordPractice(p, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    store.reset();
    store = std::make_unique<HistoryStore>(path);  // read afresh, as a new run does

    std::size_t lines = 0;
    std::printf("%d attempts of 30 answers, 300 practice answers\n", count);
    report("trends by type read (every attempt, and the weakest of the last five)", timed(20, [&] {
               const std::vector<KindTrend> trends = store->typeTrends(&error);
               lines = trends.empty() ? 0 : trends[0].lines.size();
           }));
    if (lines != 4 || !error.isEmpty()) {
        std::fprintf(stderr, "the trends show %zu types: %s\n", lines, qPrintable(error));
        return 1;
    }
    std::size_t items = 0;
    report("each item's latest answer read (sections and practice)",
           timed(20, [&] { items = store->itemMarks(3, 1, &error).size(); }));
    if (items == 0) {
        std::fprintf(stderr, "no item answered: %s\n", qPrintable(error));
        return 1;
    }
    store.reset();
    {
        // What the counting as attempts are recorded saves: the same counts grouped from every
        // answer at each reading.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grouped"));
        db.setDatabaseName(path);
        QSqlError failure;
        if (!db.open() || !buildQuestionTypes(db, &failure)) {
            std::fprintf(stderr, "%s\n", qPrintable(failure.text()));
            return 1;
        }
        int rows = 0;
        report("the same counts grouped from every answer at each reading instead", timed(5, [&] {
                   QSqlQuery q(db);
                   q.setForwardOnly(true);
                   q.exec(QStringLiteral(
                       "SELECT a.id, t.type, COUNT(*), SUM(n.yourans = n.rightans) FROM attempt a JOIN answer n ON "
                       "n.attempt = a.id JOIN temp.questiontype t ON t.testkind = a.testkind AND t.position = "
                       "n.position AND t.tier = (n.askedindex - 1) / a.qcount WHERE n.position <= a.answered GROUP BY "
                       "a.id, t.type ORDER BY a.finished, a.id"));
                   for (rows = 0; q.next();)
                       ++rows;
               }));
        if (rows == 0) {
            std::fprintf(stderr, "no counts grouped\n");
            return 1;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grouped"));

    FittedRun run(path);
    run.screens.introduction()->pastResultsButton->click();
    HistoryScreen* h = run.screens.historyScreen();
    h->resize(1920, 1080);
    QCoreApplication::sendPostedEvents();
    report("Past Results' trends read, drawn and painted", timed(10, [&] {
               h->showTrends(true);
               QCoreApplication::sendPostedEvents();
               h->repaint();
               h->showTrends(false);
           }));
    h->showTrends(true);
    const std::vector<QChartView*>& charts = h->trendView->charts();
    const auto* line = charts.empty() || charts[0]->chart()->series().isEmpty()
                           ? nullptr
                           : qobject_cast<QLineSeries*>(charts[0]->chart()->series().front());
    if (!line || line->count() == 0) {
        std::fprintf(stderr, "the trends drew no line\n");
        return 1;
    }
    std::printf("(%lld charts, the first line of %lld points)\n", static_cast<long long>(charts.size()),
                static_cast<long long>(line->count()));
    return 0;
}
