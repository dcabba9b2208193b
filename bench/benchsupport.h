#pragma once
// What the GUI benchmarks share: a program run with the fake platform, its screens fitted to
// their windows as at a first start, and the median of a set of timings.

#include "../tests/fakes/fakeplatform.h"
#include "history/historystore.h"
#include "screens/screenset.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include <algorithm>
#include <vector>

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Under an X server when DISPLAY is set, offscreen otherwise.
inline void chooseDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

struct FittedRun {
    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens;
    // The history at `historyPath`, or a temporary one of the benchmarks': set before the start,
    // which opens it when a section may wait in it.
    explicit FittedRun(const QString& historyPath = {}) : screens(record, platform, {3, 1, 0, 1})
    {
        QStandardPaths::setTestModeEnabled(true);  // the sections it ends are not the student's
        screens.historyPath = historyPath.isEmpty()
                                  ? QDir::temp().filePath(QStringLiteral("catpractice-bench-history.sqlite"))
                                  : historyPath;
        screens.zoom().choose(Zoom{});
        screens.start();
        screens.endSplash();
    }
};

// A temporary history to fill, and an attempt of a whole GRE Verbal section (30 answered) to
// record in it, whose answers each benchmark fills in.
struct BenchHistory {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("history.sqlite"));
    std::unique_ptr<HistoryStore> store = std::make_unique<HistoryStore>(path);
    Attempt section;
    explicit BenchHistory(const QDateTime& finished)
    {
        section.finished = finished;
        section.qcount = 30;
        section.qnum = 31;
        section.answered = 30;
    }
};

// A history such as a student builds over many sittings: GRE Verbal (tests 1 to 3), GRE Math and
// GRE Analytical sections, each item asked at its tier as the adaptive rule leaves it, answers
// right and wrong, times and ratios of their own, now and then a section cut off short, and a
// practice answer for every second section. The same `seed` gives the same history.
inline bool fillVariedHistory(HistoryStore& store, int attempts, QString* error, unsigned seed = 1)
{
    unsigned state = seed;
    const auto next = [&state](int n) {  // a small LCG: the same sequence on every machine
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(n));
    };
    static const std::pair<int, int> tests[] = {{3, 1}, {3, 2}, {3, 3}, {3, 1}, {2, 1}, {2, 1}, {4, 1}};
    QDateTime at = QDateTime(QDate(2024, 1, 8), QTime(9, 0), Qt::UTC);
    int score = 30;
    for (int i = 0; i < attempts; ++i) {
        const auto [kind, number] = tests[next(int(std::size(tests)))];
        Attempt a;
        at = at.addSecs(600 + next(3) * 3600 + (next(4) == 0 ? 86400 : 0));
        a.finished = at;
        a.testkind = kind;
        a.testnumber = number;
        a.skilllevel = next(3);
        a.timepercent = timeAllowances[next(5) == 0 ? 1 + next(2) : 0];
        a.qcount = kindParams(kind).qcount;
        a.interrupted = next(30) == 0;
        a.answered = a.interrupted ? next(a.qcount) : a.qcount;
        a.qnum = a.answered + 1;
        int tier = 1;
        for (int p = 1; p <= std::min(a.qnum, a.qcount); ++p) {
            Attempt::Answer& r = a.answers[p];
            const int index = tier * a.qcount + p;
            r.askedindex = index;
            r.rightans = 1 + (index * 7) % 5;
            if (p <= a.answered) {
                r.yourans = next(3) == 0 ? 1 + next(5) : *r.rightans;
                r.tminutes = next(3) == 0 ? 1 : 0;
                r.tseconds = next(60);
                r.tpratio = (3 + next(20)) / 10.0;
                a.correct += *r.yourans == *r.rightans;
                a.timeused += *r.tminutes * 60 + *r.tseconds;
                tier = std::clamp(tier + (*r.yourans == *r.rightans ? 1 : -1) * (next(2)), 0, 2);
            }
        }
        score = std::clamp(score + next(9) - 4, 1, 60);
        a.sectscore = score;
        a.ability = score / 2.0 + 0.5;
        a.percentile = std::clamp(score * 100 / 60, 1, 99);
        if (!store.record(a, error))
            return false;
        if (i % 2 == 0) {
            PracticeAnswer p;
            p.answered = at.addSecs(300);
            p.testkind = kind;
            p.testnumber = number;
            p.bankindex = 1 + next(3 * a.qcount);
            p.rightans = 1 + (p.bankindex * 7) % 5;
            p.yourans = next(3) == 0 ? 1 + next(5) : p.rightans;
            p.seconds = 20 + next(100);
            p.tpratio = (3 + next(20)) / 10.0;
            if (!store.recordPractice(p, error))
                return false;
        }
    }
    return true;
}
