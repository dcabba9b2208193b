#pragma once
// What the GUI benchmarks share: a program run with the fake platform, its screens fitted to
// their windows as at a first start, and the median of a set of timings.

#include "../tests/fakes/fakeplatform.h"
#include "history/historystore.h"
#include "screens/screenset.h"
#include "state/sharedrecord.h"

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
