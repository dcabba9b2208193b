#include "fakes/fakeplatform.h"
#include "history/historystore.h"
#include "results/pacechart.h"
#include "screens/answerpagescreen.h"
#include "screens/betweensectionsscreen.h"
#include "screens/historyscreen.h"
#include "screens/introductionscreen.h"
#include "screens/kindruns.h"
#include "screens/pacechartview.h"
#include "screens/practicescreen.h"
#include "screens/printscreen.h"
#include "screens/questionview.h"
#include "screens/scorereportscreen.h"
#include "screens/screenset.h"
#include "screens/testchooserscreen.h"
#include "screens/testscreen.h"
#include "screens/trendview.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

// A run past the splash with every screen built: a section of two answers, ended, and the print
// screen opened and cancelled, back on the answer page.
struct Run {
    // A history of this run's own: the test folder's is shared by every build of the program on
    // the machine, and one of a newer schema would be refused.
    QTemporaryDir folder;
    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens;
    Run() : screens(record, platform, {3, 1, 0, 1})
    {
        screens.historyPath = folder.filePath(QStringLiteral("history.sqlite"));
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
        // A practice question checked, its explanation shown.
        screens.showPractice();
        PracticeScreen* p = screens.practiceScreen();
        p->startButton->click();
        p->question->answerCircles[0]->click();
        p->checkButton->click();
        p->hide();
        // The grid of tests, opened and left.
        screens.showChooser();
        screens.leaveChooser();
    }
    QList<ScaledScreen*> all()
    {
        return {screens.introduction(), screens.testScreen(),    screens.answerPage(),
                screens.printScreen(),  screens.historyScreen(), screens.practiceScreen(),
                screens.chooser()};
    }
};

double pixelSizeOf(const QFont& f)
{
    if (f.pixelSize() > 0)
        return f.pixelSize();
    return f.pointSizeF() * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0;
}

// Lets the charts lay themselves out: a new size or new ticks are laid out in posted events.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

// The controls with a caption, visible on a screen now.
QList<QWidget*> captioned(const QWidget* screen)
{
    QList<QWidget*> all;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->property("designedPlace").isNull())
            continue;
        const auto* lb = qobject_cast<QLabel*>(w);
        const auto* b = qobject_cast<QAbstractButton*>(w);
        if ((lb && !lb->text().isEmpty()) || (b && !b->text().isEmpty()))
            all << w;
    }
    return all;
}

// Where a control's caption is drawn, in its parent's coordinates: a label's text as aligned in
// it, an option's beside its circle, a button's on its face (all of it).
QRect textRect(const QWidget* w)
{
    const QFontMetrics metrics(w->font());
    QRect r = w->rect();
    int flags = Qt::AlignCenter;
    QString text;
    if (const auto* lb = qobject_cast<const QLabel*>(w)) {
        r = lb->contentsRect();
        flags = int(lb->alignment()) | (lb->wordWrap() ? Qt::TextWordWrap : 0);
        text = lb->text();
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(b);
        const bool radio = qobject_cast<const QRadioButton*>(w);
        r = b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option,
                                       b);
        flags = Qt::AlignLeft | Qt::AlignVCenter;
        text = b->text();
    } else {
        return w->geometry();
    }
    return metrics.boundingRect(r, flags, text).translated(w->pos()) & w->geometry();
}

// What a control paints over whatever stands beneath it: its whole place when it fills its
// background (buttons, and labels and options in a colour of their own), else only its caption.
QRect paintedRect(const QWidget* w)
{
    return w->autoFillBackground() || qobject_cast<const QPushButton*>(w) ? w->geometry() : textRect(w);
}

// Every text that does not show whole on a screen as it is now: a caption wider or taller than
// its control at its font, a caption under another control or over another caption, a table's
// heading or cell larger than its column or row, a chart's text that Qt Charts cut ("...") or
// that reaches past the chart's edge.
// The controls of a screen that scrolling cannot bring into its window: a screen larger than
// its window must scroll to every control it shows, wherever the zoom puts it.
QStringList unreachable(ScaledScreen* screen)
{
    QStringList out;
    QScrollArea* area = screen->scrollArea();
    const QSize view = area->viewport()->size();
    const QSize reach(view.width() + area->horizontalScrollBar()->maximum(),
                      view.height() + area->verticalScrollBar()->maximum());
    for (QWidget* w : screen->canvas()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->property("designedPlace").isNull())
            continue;
        const QRect onStage(w->mapTo(area->widget(), QPoint()), w->size());
        if (onStage.right() >= reach.width() || onStage.bottom() >= reach.height())
            out << QStringLiteral("%1 at %2,%3 %4x%5 beyond %6x%7")
                       .arg(w->objectName())
                       .arg(onStage.x())
                       .arg(onStage.y())
                       .arg(onStage.width())
                       .arg(onStage.height())
                       .arg(reach.width())
                       .arg(reach.height());
    }
    return out;
}

QStringList cutTexts(QWidget* screen)
{
    QStringList cut;
    const QList<QWidget*> all = captioned(screen);
    for (QWidget* w : all) {
        const QFontMetrics metrics(w->font());
        const auto tooLarge = [&](const QSize& needed) {
            cut << QStringLiteral("%1 (%2 x %3 in %4 x %5)")
                       .arg(w->objectName())
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(w->width())
                       .arg(w->height());
        };
        if (auto* lb = qobject_cast<QLabel*>(w)) {
            const QSize needed =
                lb->wordWrap() ? QSize(lb->width(), lb->heightForWidth(lb->width()))
                               : QSize(lb->sizeHint().width(), metrics.boundingRect(QRect(), 0, lb->text()).height());
            if (needed.width() > lb->width() + 1 || needed.height() > lb->height())
                tooLarge(needed);
        } else if (dynamic_cast<widgets::WrapButton*>(w)) {
            // Its caption wraps inside a margin of 3 pixels.
            const QRect inside = w->rect().adjusted(3, 3, -3, -3);
            const QRect needed = metrics.boundingRect(inside, Qt::AlignCenter | Qt::TextWordWrap,
                                                      static_cast<QAbstractButton*>(w)->text());
            if (!inside.adjusted(-1, -1, 1, 1).contains(needed))
                tooLarge(needed.size());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const QSize needed(metrics.horizontalAdvance(b->text()), metrics.height());
            const QRect beside = textRect(b).translated(-b->pos());
            const int room = qobject_cast<QPushButton*>(b) ? b->width() : b->width() - beside.left();
            if (needed.width() > room || needed.height() > b->height())
                tooLarge(needed);
        }
    }
    // A control above another in the stacking order covers its caption where it paints; two
    // captions drawn over each other garble both. A pixel in common is the rounding of edges.
    const auto common = [](const QRect& a, const QRect& b) {
        const QRect both = a & b;
        return both.width() > 1 && both.height() > 1;
    };
    for (QWidget* below : all)
        for (QWidget* above : all) {
            QWidget* parent = below->parentWidget();
            if (above == below || above->parentWidget() != parent)
                continue;
            const bool stackedAbove = parent->children().indexOf(above) > parent->children().indexOf(below);
            if ((stackedAbove && common(paintedRect(above), textRect(below))) ||
                (below < above && common(textRect(above), textRect(below))))
                cut << above->objectName() + QStringLiteral(" over ") + below->objectName();
        }
    for (QTableView* table : screen->findChildren<QTableView*>()) {
        if (!table->isVisible() || !table->model())
            continue;
        QHeaderView* header = table->horizontalHeader();
        const QAbstractItemView* view = table;  // the size hints are public here
        for (int c = 0; c < header->count(); ++c)
            if (std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c)) > header->sectionSize(c))
                cut << QStringLiteral("%1 column %2").arg(table->objectName()).arg(c);
        // A column beyond the table's edge shows only when scrolled to: the last one cut.
        if (header->length() > table->viewport()->width())
            cut << QStringLiteral("%1 columns (%2 in %3)")
                       .arg(table->objectName())
                       .arg(header->length())
                       .arg(table->viewport()->width());
        if (header->sizeHint().height() > header->height())
            cut << table->objectName() + QStringLiteral(" headings");
        if (table->model()->rowCount() > 0 && view->sizeHintForRow(0) > table->rowHeight(0))
            cut << table->objectName() + QStringLiteral(" rows");
    }
    for (QChartView* view : screen->findChildren<QChartView*>()) {
        if (!view->isVisible())
            continue;
        // Within the chart, too: a label on the last tick stands half beyond it.
        const QRectF chart = view->chart()->geometry().adjusted(-1, -1, 1, 1);
        for (QGraphicsItem* item : view->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                if (const QString shown = text->toPlainText();
                    shown.endsWith(QLatin1String("...")) || shown.contains(QChar(0x2026)) ||
                    (!shown.isEmpty() && !chart.contains(text->sceneBoundingRect())))
                    cut << QStringLiteral("%1 \"%2\"").arg(view->objectName(), shown);
    }
    return cut;
}

}  // namespace

class TestScaling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sections that end go into the history of attempts: the test folders, never the student's.
    // The program's style, which sizes what styles draw at a fixed size with the screen.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setStyle(new widgets::ScalingStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    }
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
            // The history's table among them: every heading with its sort arrow, and every cell.
            if (auto* h = qobject_cast<HistoryScreen*>(screen))
                QVERIFY(h->attemptTable->model()->rowCount() > 0);
            settle();
            const QStringList cut = cutTexts(screen);
            QVERIFY2(cut.isEmpty(),
                     qPrintable(screen->objectName() + QStringLiteral(": ") + cut.join(QLatin1Char(' '))));
        }
    }

    // At every factor, every screen in each of its states shows each text whole: the introduction,
    // the test screen in its first seconds (the pace hint up) with the help open and paused, the
    // answer page with its help and with the pace chart of a whole section, Past Results with one
    // attempt and with many, its score chart and its trends by type, and practice: the choice, a
    // question, its explanation and the summary.
    void everyTextWholeAtEveryFactor_data()
    {
        QTest::addColumn<int>("percent");
        for (int percent : {50, 75, 100, 150, 218, 300, 400})
            QTest::addRow("%d %%", percent) << percent;
    }
    void everyTextWholeAtEveryFactor()
    {
        QFETCH(int, percent);
        Run r;
        r.screens.zoom().choose(Zoom{false, percent});
        QStringList cut;
        const auto look = [&cut](ScaledScreen* screen, const char* state) {
            screen->show();
            screen->resize(1920, 1080);
            settle();
            for (const QString& c : cutTexts(screen))
                cut << QStringLiteral("%1: %2").arg(QLatin1String(state), c);
            for (const QString& c : unreachable(screen))
                cut << QStringLiteral("%1, out of reach: %2").arg(QLatin1String(state), c);
        };
        look(r.screens.introduction(), "introduction");
        r.screens.introduction()->changeTestButton->click();
        look(r.screens.chooser(), "the grid of tests");
        QTest::keyClick(r.screens.chooser(), Qt::Key_Escape);
        r.screens.introduction()->startButton->click();
        TestScreen* t = r.screens.testScreen();
        look(t, "test screen");
        r.platform.time += 1;  // an odd second: the notice says so
        t->helpButton->click();
        QCOMPARE(t->pauseNotice->text(), QStringLiteral("test is paused"));
        look(t, "test screen, help open");
        t->helpButton->click();
        r.platform.whileBoxOpen = [&] { look(t, "test screen, paused"); };
        t->pauseButton->click();
        r.platform.whileBoxOpen = nullptr;
        for (int q = 0; q < 30 && t->isVisible(); ++q) {
            r.platform.time += 55;  // the whole section in its 30 minutes
            t->answerCircles[q % 4]->click();
            t->nextQuestionButton->click();
            t->nextQuestionButton->click();
        }
        AnswerPageScreen* page = r.screens.answerPage();
        QVERIFY(page->isVisible());
        look(page, "answer page");
        QCOMPARE(int(paceSeries(r.record).points.size()), 30);
        page->paceChartButton->click();
        look(page, "answer page, pace chart of 30 answers");
        page->hide();
        r.screens.showHistory();
        HistoryScreen* h = r.screens.historyScreen();
        QCOMPARE(h->attemptTable->model()->rowCount(), 1);
        look(h, "Past Results, one attempt");
        h->showTrends(true);
        QVERIFY(h->trendView->isVisible() && !h->scoreChart->isVisible());
        look(h, "Past Results, the trends of one attempt");
        h->showTrends(false);
        QString error;
        for (int i = 0; i < 120; ++i)
            QVERIFY2(r.screens.history()->record(attemptOf(r.record, r.platform.utcNow().addDays(i)), &error),
                     qPrintable(error));
        // Of three sections: a line and a legend entry each.
        for (int kind : {2, 4}) {
            Attempt other = attemptOf(r.record, r.platform.utcNow().addDays(200 + kind));
            other.testkind = kind;
            other.qcount = kindParams(kind).qcount;
            QVERIFY2(r.screens.history()->record(other, &error), qPrintable(error));
        }
        h->refresh();
        QCOMPARE(h->scoreChart->chart()->series().size(), 3);
        look(h, "Past Results, many attempts of three sections");
        h->showTrends(true);
        look(h, "Past Results, the trends of many attempts");

        // Practice: the choice, a reading question with its passage, checked with its
        // explanation, and the summary.
        h->hide();
        r.screens.showPractice();
        PracticeScreen* p = r.screens.practiceScreen();
        look(p, "practice, the choice");
        for (QCheckBox* box : p->typeBoxes)
            box->setChecked(box->text() == QLatin1String("Reading comprehension"));
        p->fiveOption->click();
        p->startButton->click();
        QVERIFY(p->question->passageBox->isVisible());
        look(p, "practice, a reading question");
        for (int n = 0; n < 5; ++n) {
            r.platform.time += 65;
            p->question->answerCircles[n % 5]->click();
            p->checkButton->click();
            if (n == 0)
                look(p, "practice, checked");
            p->nextButton->click();
        }
        QCOMPARE(p->page(), PracticeScreen::Page::Summary);
        look(p, "practice, the summary");

        // A full test: the screen between sections, the score report (Answer Page buttons,
        // the longest weakest types), the report's answer page, and the full tests' table in
        // Past Results.
        p->hide();
        QVERIFY(r.screens.chooseFullTest(1));
        r.screens.introduction()->doubleTimeOption->click();
        look(r.screens.introduction(), "introduction, a full test chosen");
        r.screens.introduction()->startButton->click();
        for (int k = 0; k < 3; ++k) {
            TestScreen* s = r.screens.testScreen();
            for (int q = 0; q < 12; ++q) {
                r.platform.time += 50;
                s->answerCircles[q % 3]->click();
                s->nextQuestionButton->click();
                s->nextQuestionButton->click();
            }
            r.platform.answers = {msgbox::Yes};
            s->endSectionButton->click();
            if (k < 2) {
                look(r.screens.betweenScreen(), "between sections");
                r.screens.betweenScreen()->continueButton->click();
            }
        }
        look(r.screens.reportScreen(), "the score report");
        r.screens.reportScreen()->rows[2].answerPageButton->click();
        look(r.screens.answerPage(), "an answer page from the score report");
        r.screens.answerPage()->backButton->click();
        r.screens.reportScreen()->hide();
        r.screens.showHistory();
        look(r.screens.historyScreen(), "Past Results with a full test");
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // GRE Math and GRE Analytical at every factor, on narrow and wide screens: every table and comparison
    // whole in its second box, the picture filling its place, the shapes, the reading groups, and
    // the math and analytical answer pages with their figures and passages; nothing cut.
    void otherSectionsWholeAtEveryFactor_data() { everyTextWholeAtEveryFactor_data(); }
    void otherSectionsWholeAtEveryFactor()
    {
        QFETCH(int, percent);
        QStringList cut;
        const auto look = [&cut](QWidget* screen, const QString& state) {
            settle();
            for (const QString& c : cutTexts(screen))
                cut << state + QStringLiteral(": ") + c;
        };
        for (double twips : {9600.0, 19200.0}) {
            const QString width = twips < 12000 ? QStringLiteral("narrow") : QStringLiteral("wide");
            QuestionScreen math(2, twips, percent);
            for (int index : {2, 5, 8, 9, 16, 24, 36, 44, 48, 52, 64, 72, 76, 80}) {  // 5, 48, 76: tables
                math.show(index);
                const QString state = QStringLiteral("GRE Math %1, item %2").arg(width).arg(index);
                look(&math.screen, state);
                QTextEdit* box = math.view->secondQuestionBox;
                if (box->isVisible() && (box->document()->size().height() > box->viewport()->height() ||
                                         box->document()->idealWidth() > box->viewport()->width()))
                    cut << state + QStringLiteral(": the comparison does not fit its box");
                widgets::FigureView* picture = math.view->figurePicture;
                if (picture->isVisible() &&
                    picture->size() != widgets::scaledRect(twips::rect(3960, 360, 2295, 1215), math.factor()).size())
                    cut << state + QStringLiteral(": the picture is not the size of its place");
            }
            QuestionScreen analytical(4, twips, percent);
            for (int index : {37, 47, 57, 67, 40})
                look(&analytical.screen, QStringLiteral("GRE Analytical %1, item %2").arg(width).arg(index));
        }
        for (int kind : {2, 4}) {
            PageRun r(kind);
            r.screens.zoom().choose(Zoom{false, percent});
            AnswerPageScreen* page = r.page();
            page->resize(1920, 1080);
            for (int n : {2, 3, 8, 9}) {
                r.explanation(n);
                look(page, QStringLiteral("answer page of kind %1, explanation %2").arg(kind).arg(n));
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // A time edited by hand into the history (100000 minutes on one question) gives the pace chart
    // a few dozen ticks at most, at once, as any other time does.
    void wildTimesGiveAFewTicks()
    {
        PaceSeries s;
        s.sectionSeconds = 1801;
        s.schedule = {0, 60, 120};
        s.points = {{1, 6000000, 60, true, 6000000, 60}, {2, 30, 60, false, 6000030, 120}};
        PaceChartView view(nullptr);
        view.setSeries(s);
        view.resize(400, 600);
        view.show();
        settle();
        for (QChartView* chart : {view.perQuestion(), view.overSection()})
            for (QAbstractAxis* axis : chart->chart()->axes()) {
                const auto* ticked = qobject_cast<QCategoryAxis*>(axis);
                QVERIFY(ticked && ticked->count() >= 1 && ticked->count() <= mostTickIntervals + 1);
            }
        QVERIFY2(cutTexts(&view).isEmpty(), qPrintable(cutTexts(&view).join(QLatin1Char(' '))));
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
        // A notice says the new size, in words a screen reader reads, for a moment.
        QVERIFY(t->zoomNotice()->isVisible());
        QCOMPARE(t->zoomNotice()->text(), QStringLiteral("Zoom 140 %"));
        QVERIFY(t->zoomNotice()->geometry().right() < t->width());
        QTRY_VERIFY_WITH_TIMEOUT(!t->zoomNotice()->isVisible(), 3000);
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
        QVERIFY(t->zoomNotice()->text().startsWith(QStringLiteral("Zoom to fit: ")));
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
