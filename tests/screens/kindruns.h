#pragma once
// GRE Math and GRE Analytical on screen before a build carries their banks: a question laid out
// by the test screen's question controls, and the answer page of a whole section.

#include "fakes/fakeplatform.h"
#include "runner/layout.h"
#include "screens/answerpagescreen.h"
#include "screens/questionview.h"
#include "screens/screenset.h"
#include "screens/sourcebank.h"
#include "ui/figureview.h"
#include "ui/scaledscreen.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

// The test screen's question controls on a screen of its designed size, at a zoom.
struct QuestionScreen {
    SharedRecord record;
    ZoomSetting zoom;
    ScaledScreen screen{9480, 6765};
    QuestionView* view;
    QuestionLayout loaded;
    QuestionScreen(int testkind, double twips, int percent)
    {
        prepareRecord(record, testkind, twips);
        screen.setZoomSetting(&zoom);
        zoom.choose(Zoom{false, percent});
        view = new QuestionView(screen.canvas());
        loadTestScreen(record, loaded);
        screen.resize(1920, 1080);
        screen.show();
    }
    // Bank item `index` as the test screen shows it at its position.
    void show(int index) { view->apply(itemLayout(record, loaded, index)); }
    double factor() const { return screen.factor(); }
};

// A whole section of `testkind` sat in the middle tier (every fourth answer right, more or less),
// ended, and its answer page shown.
struct PageRun {
    QTemporaryDir dir;
    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens;
    explicit PageRun(int testkind) : screens(record, platform, {testkind, 1, 0, 1})
    {
        platform.screenWidth = 19200;
        screens.savePath = dir.filePath(QStringLiteral("saved.dat"));
        screens.historyPath = dir.filePath(QStringLiteral("history.sqlite"));
        const BankContent& bank = testkind == 2 ? mathBank() : analyticalBank();
        screens.start(&bank);
        screens.endSplash();
        loadbank(record, bank);
        for (int q = 1; q <= record.qcount; ++q) {
            record.askedindex[q] = record.qcount + q;
            record.yourans[q] = q % 4 + 1;
            record.tminutes[q] = 1;
            record.tseconds[q] = 5;
            record.tpratio[q] = 1.0;
        }
        record.qnum = record.qcount + 1;
        record.ability = 36.4;
        screens.sectionEnded();
    }
    AnswerPageScreen* page() const { return screens.answerPage(); }
    QString explanation(int n)
    {
        page()->rows[n].explanationButton->click();
        return widgets::text(page()->explanationBox);
    }
};

