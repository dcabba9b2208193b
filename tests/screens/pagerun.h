#pragma once
// A run of the program on the fake platform, a section sat through its screens, and the texts of
// an answer page: what the tests of the answer page and of the history share.

#include "fakes/fakeplatform.h"
#include "screens/answerpagescreen.h"
#include "screens/introductionscreen.h"
#include "screens/screenset.h"
#include "screens/testscreen.h"
#include "state/sharedrecord.h"
#include "ui/widgets.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

struct Run {
    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens;
    // The history beside the saved test unless another is named.
    explicit Run(const QString& savePath, double screenTwips = 19200, const QString& historyPath = {})
        : screens(record, platform, {3, 1, 0, 1})
    {
        platform.screenWidth = screenTwips;
        screens.savePath = savePath;
        screens.historyPath = historyPath.isEmpty()
                                  ? QFileInfo(savePath).absoluteDir().filePath(QStringLiteral("history.sqlite"))
                                  : historyPath;
        screens.start();
        screens.endSplash();
    }
    AnswerPageScreen* page() const { return screens.answerPage(); }
};

// Confirms `count` answers on the test screen from question `from` on, each `seconds` after the
// last on the fake clock; `circle(q)` is question q's answer (0 for A).
inline void answerQuestions(TestScreen* f, FakePlatform& platform, int from, int count, double seconds,
                            int (*circle)(int))
{
    for (int q = from; q < from + count; ++q) {
        platform.time += seconds;
        f->answerCircles[circle(q)]->click();
        f->nextQuestionButton->click();
        f->nextQuestionButton->click();
    }
}

// One run of the program on a history of the test's own (the saved test beside it), its clock at
// `time` and started when the test says so: a run a crash cuts off, and the next one takes up.
struct ProgramRun {
    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens;
    ProgramRun(const QString& history, double time) : screens(record, platform, {3, 1, 0, 1})
    {
        platform.time = time;
        screens.historyPath = history;
        screens.savePath = QFileInfo(history).absoluteDir().filePath(QStringLiteral("savetestgre1v.dat"));
    }
    void start()
    {
        screens.start();
        screens.endSplash();
    }
    TestScreen* test() const { return screens.testScreen(); }
};

// Sits a section of five answers, ended with End Section, and returns on the answer page.
inline void sitSection(Run& r)
{
    r.screens.introduction()->startButton->click();
    TestScreen* f = r.screens.testScreen();
    for (int q = 1; q <= 5; ++q) {
        r.platform.time += 30 + 40 * (q % 2);
        f->answerCircles[q % 5]->click();
        f->nextQuestionButton->click();
        f->nextQuestionButton->click();
    }
    f->answerCircles[1]->click();  // on screen, not confirmed
    r.platform.answers = {msgbox::Yes};
    f->endSectionButton->click();
}

struct PageText {
    QStringList cells;
    QString score;
};

inline PageText pageText(const AnswerPageScreen* p)
{
    PageText t;
    for (int n = 1; n <= 41; ++n) {
        const AnswerPageScreen::Row& r = p->rows[n];
        t.cells << r.yourAnswer->text() + QLatin1Char('|') + r.rightAnswer->text() + QLatin1Char('|') + r.time->text() +
                       QLatin1Char('|') + widgets::fore(r.yourAnswer).name() + QLatin1Char('|') +
                       widgets::fore(r.time).name() + QLatin1Char('|') + QString::number(r.yourAnswer->isVisible());
    }
    t.score = widgets::text(p->scoreBox);
    return t;
}
