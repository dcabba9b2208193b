// The history store's costs: recording one attempt (one transaction with its answers, WAL) and
// listing 10,000 attempts newest first. A temporary database.
//   build/bench/bench_history [attempts]
#include "history/historystore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    HistoryStore store(dir.filePath(QStringLiteral("history.sqlite")));
    Attempt a;
    a.finished = QDateTime::currentDateTimeUtc();
    a.qcount = 30;
    a.qnum = 31;
    a.answered = 30;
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
        if (!store.record(a, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    QElapsedTimer t;
    t.start();
    const std::size_t listed = store.attempts().size();
    const double listMs = t.nsecsElapsed() / 1e6;
    std::printf("record one attempt (30 answers): median %.2f ms, 99th percentile %.2f ms, over %d\n",
                ms[ms.size() / 2], ms[ms.size() * 99 / 100], count);
    std::printf("list %zu attempts newest first: %.1f ms\n", listed, listMs);
    return 0;
}
