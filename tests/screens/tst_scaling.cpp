#include "fakes/fakeplatform.h"
#include "screens/answerpagescreen.h"
#include "screens/historyscreen.h"
#include "screens/introductionscreen.h"
#include "screens/printscreen.h"
#include "screens/screenset.h"
#include "screens/testscreen.h"
#include "state/sharedrecord.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

namespace {

// A run past the splash with every screen built: a section of two answers, ended, and the print
// screen opened and cancelled, back on the answer page.
struct Run {
    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens;
    Run() : screens(record, platform, {3, 1, 0, 1})
    {
        screens.start();
        screens.endSplash();
    }
    void sitAndEnd(bool doubleTime = false)
    {
        if (doubleTime)
            screens.introduction()->doubleTimeOption->click();
        screens.introduction()->startButton->click();
        TestScreen* t = screens.testScreen();
        for (int q = 0; q < 2; ++q) {
            platform.time += 40;
            t->answerCircles[q]->click();
            t->nextQuestionButton->click();
            t->nextQuestionButton->click();
        }
        platform.answers = {msgbox::Yes};
        t->endSectionButton->click();
        screens.answerPage()->printTextAreaButton->click();
        screens.printScreen()->cancelButton->click();
        screens.showHistory();  // with the section just recorded
        screens.historyScreen()->hide();
    }
    QList<ScaledScreen*> all()
    {
        return {screens.introduction(), screens.testScreen(), screens.answerPage(), screens.printScreen(),
                screens.historyScreen()};
    }
};

double pixelSizeOf(const QFont& f)
{
    if (f.pixelSize() > 0)
        return f.pixelSize();
    return f.pointSizeF() * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0;
}

// Every caption that does not fit its control, on the visible part of a screen.
QStringList cutCaptions(QWidget* screen)
{
    QStringList cut;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->property("designedPlace").isNull())
            continue;
        if (auto* lb = qobject_cast<QLabel*>(w); lb && !lb->text().isEmpty()) {
            const bool fits = lb->wordWrap() ? lb->heightForWidth(lb->width()) <= lb->height()
                                             : lb->sizeHint().width() <= lb->width() + 1;
            if (!fits)
                cut << lb->objectName();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty() &&
                                                              !b->inherits("widgets::WrapButton")) {
            if (b->fontMetrics().horizontalAdvance(b->text()) > b->width())
                cut << b->objectName();
        }
    }
    return cut;
}

}  // namespace

class TestScaling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sections that end go into the history of attempts: the test folders, never the student's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // At 200 % every control of every screen stands exactly twice as far, twice as large, with a
    // font twice the size; back at 100 % everything is where it was designed.
    void twoHundredPercentDoublesEverything()
    {
        Run r;
        r.sitAndEnd();
        QHash<QWidget*, QRect> at100;
        QHash<QWidget*, double> fontAt100;
        for (ScaledScreen* screen : r.all())
            for (QWidget* w : screen->canvas()->findChildren<QWidget*>())
                // The print screen's buttons stand in the middle of the window instead.
                if (!w->property("designedPlace").isNull() && w->parentWidget() != r.screens.printScreen()->canvas()) {
                    at100[w] = w->geometry();
                    // Fonts set by design, on the control or for its whole screen.
                    if (!w->property("designedFont").isNull() || !screen->canvas()->property("designedFont").isNull())
                        fontAt100[w] = pixelSizeOf(w->font());
                }
        QVERIFY(at100.size() > 200);
        r.screens.zoom().choose(Zoom{false, 200});
        for (auto it = at100.cbegin(); it != at100.cend(); ++it) {
            QWidget* w = it.key();
            const QRect a = it.value();
            QCOMPARE(w->geometry(), QRect(a.x() * 2, a.y() * 2, a.width() * 2, a.height() * 2));
            if (fontAt100.contains(w))
                QVERIFY2(pixelSizeOf(w->font()) == fontAt100[w] * 2, qPrintable(w->objectName()));
        }
        for (ScaledScreen* screen : r.all())
            QCOMPARE(screen->factor(), 2.0);
        r.screens.zoom().choose(Zoom{false, 100});
        for (auto it = at100.cbegin(); it != at100.cend(); ++it) {
            QCOMPARE(it.key()->geometry(), it.value());
            if (fontAt100.contains(it.key()))
                QCOMPARE(it.key()->font().pixelSize(), qRound(fontAt100[it.key()]));
        }
    }

    // Fitted, each screen fills its window's height or width, whichever binds, in the window's
    // middle, without scroll bars, and no caption is cut off.
    void fitFillsTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("800 x 600") << QSize(800, 600);
        QTest::newRow("1280 x 1024") << QSize(1280, 1024);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
        QTest::newRow("3840 x 2160") << QSize(3840, 2160);
    }
    void fitFillsTheWindow()
    {
        QFETCH(QSize, window);
        Run r;
        r.screens.zoom().choose(Zoom{});
        r.sitAndEnd(true);  // the answer page then says which time was allowed
        QVERIFY(r.screens.answerPage()->timeAllowedLabel->isVisible());
        for (ScaledScreen* screen : r.all()) {
            screen->show();
            screen->resize(window);
            const QSizeF designed(twips::toPx(screen->designedSize().width()),
                                  twips::toPx(screen->designedSize().height()));
            QCOMPARE(screen->factor(), fitFactor(designed, QSizeF(window)));
            const QSize drawn = widgets::scaledRect(QRect(QPoint(), designed.toSize()), screen->factor()).size();
            QVERIFY2(qAbs(drawn.width() - window.width()) <= 1 || qAbs(drawn.height() - window.height()) <= 1,
                     qPrintable(screen->objectName()));
            // In the middle of the window: the room the binding side leaves is shared by both sides.
            const QPoint origin = screen->canvas()->mapTo(screen, QPoint());
            QVERIFY2(qAbs(origin.x() - (window.width() - drawn.width()) / 2) <= 1 &&
                         qAbs(origin.y() - (window.height() - drawn.height()) / 2) <= 1,
                     qPrintable(screen->objectName()));
            QVERIFY(!screen->scrollArea()->horizontalScrollBar()->isVisible());
            QVERIFY(!screen->scrollArea()->verticalScrollBar()->isVisible());
            QStringList cut = cutCaptions(screen);
            // The history's table: every heading with its sort arrow, and every cell, in its column.
            if (auto* h = qobject_cast<HistoryScreen*>(screen)) {
                QHeaderView* header = h->attemptTable->horizontalHeader();
                const QAbstractItemView* view = h->attemptTable;
                QVERIFY(view->model()->rowCount() > 0);
                for (int c = 0; c < header->count(); ++c)
                    if (std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c)) > header->sectionSize(c))
                        cut << QStringLiteral("column %1").arg(c);
            }
            QVERIFY2(cut.isEmpty(), qPrintable(screen->objectName() + QStringLiteral(": ") + cut.join(QLatin1Char(' '))));
        }
    }

    // Zoomed larger than the window, a screen scrolls, and the control that takes the focus
    // scrolls into view (WCAG 1.4.4): at 300 % on 1280 x 1024 every control stays reachable.
    void largerThanTheWindowScrolls()
    {
        Run r;
        r.screens.introduction()->startButton->click();
        TestScreen* t = r.screens.testScreen();
        r.screens.zoom().choose(Zoom{false, 300});
        t->resize(1280, 1024);
        QApplication::setActiveWindow(t);
        QScrollBar* down = t->scrollArea()->verticalScrollBar();
        QVERIFY(down->maximum() > 0);
        QCOMPARE(down->value(), 0);
        t->helpButton->setFocus();
        QTRY_VERIFY(down->value() > 0);
        const QRect inView = t->scrollArea()->viewport()->rect();
        const QRect button(t->helpButton->mapTo(t->scrollArea()->viewport(), QPoint()), t->helpButton->size());
        QVERIFY(inView.contains(button));
    }

    // The zoom keys work on every screen, in steps of a tenth or more from 50 % to 400 %, Ctrl+0
    // fits again; they never count as answer keys; the choice is kept for the next run.
    void zoomKeys()
    {
        Run r;
        r.screens.introduction()->startButton->click();
        TestScreen* t = r.screens.testScreen();
        QApplication::setActiveWindow(t);
        QTest::keyClick(t, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(t->factor(), 1.2);
        QTest::keyClick(t, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(t->factor(), 1.4);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(t, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(t->factor(), 0.5);
        QCOMPARE(r.platform.settings.value(QStringLiteral("zoom")).toString(), QStringLiteral("50"));
        QVERIFY(!r.record.yourans[1]);  // no key chose an answer
        QCOMPARE(t->nextQuestionButton->text(), QStringLiteral("Next Question"));
        // Ctrl and the wheel, over a text box too, zoom the screen (not the box's own text).
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(t->questionBox->viewport(), &wheel);
        QCOMPARE(t->factor(), 0.6);
        QCOMPARE(widgets::designedFont(t->questionBox), widgets::scaledFont(widgets::designedFont(t->questionBox), 1));
        QCOMPARE(t->questionBox->font(), widgets::scaledFont(widgets::designedFont(t->questionBox), 0.6));
        QTest::keyClick(t, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(r.platform.settings.value(QStringLiteral("zoom")).toString(), QStringLiteral("fit"));
        QVERIFY(r.screens.zoom().zoom().fit);

        // The next run starts as this one ended; a zoom for one run is not kept.
        FakePlatform again;
        again.settings = r.platform.settings;
        SharedRecord record;
        ScreenSet next(record, again, {3, 1, 0, 1});
        QVERIFY(next.zoom().zoom().fit);
        next.zoom().setForThisRun(Zoom{false, 150});
        QCOMPARE(again.settings.value(QStringLiteral("zoom")).toString(), QStringLiteral("fit"));
    }
};

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
