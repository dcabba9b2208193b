// The real message boxes on a 3840 x 2160 screen (the offscreen platform is given one by CTest):
// every box the screens open, made by QtPlatform::makeBox at the zoom of its screen and shown
// (never run: nothing waits for an answer).

#include "fakes/fakeplatform.h"
#include "screens/answerpagescreen.h"
#include "screens/introductionscreen.h"
#include "screens/pagerun.h"
#include "screens/screenset.h"
#include "screens/testscreen.h"
#include "ui/qtplatform.h"
#include "ui/widgets.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Laid {
    QSize text;   // the prompt's text as its label lays it out
    int lines = 0;
    QStringList faults;
};

// Shows the real box a screen would open for this prompt and says how its text lies and what of it
// does not show whole.
Laid layOut(QWidget* screen, const QString& prompt, int style, const QString& title)
{
    const double factor = static_cast<ScaledScreen*>(screen)->factor();
    const std::unique_ptr<QMessageBox> box = QtPlatform::makeBox(screen, prompt, style, title);
    box->show();
    QCoreApplication::processEvents();
    Laid laid;
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) {
        laid.faults << QStringLiteral("no label");
        return laid;
    }
    const QFontMetrics metrics(label->font());
    const QRect text =
        metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 100000), Qt::TextWordWrap, prompt);
    laid.text = text.size();
    laid.lines = qRound(double(text.height()) / metrics.lineSpacing());
    if (text.height() > label->contentsRect().height() || text.width() > label->contentsRect().width() + 1)
        laid.faults << QStringLiteral("text %1 x %2 in a label of %3 x %4")
                           .arg(text.width())
                           .arg(text.height())
                           .arg(label->contentsRect().width())
                           .arg(label->contentsRect().height());
    for (QAbstractButton* b : box->buttons()) {
        // Whole, with room around the caption that grows with it, as at 100 %.
        const QFontMetrics bm(b->font());
        const QRect inBox(b->mapTo(box.get(), QPoint()), b->size());
        const int caption = bm.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) +
                            (b->icon().isNull() ? 0 : b->iconSize().width());
        const int margin = qRound(4 * factor);
        if (caption + 2 * margin > b->width() || bm.height() + margin > b->height() ||
            b->width() < b->sizeHint().width() || b->height() < b->sizeHint().height() || !box->rect().contains(inBox))
            laid.faults << QStringLiteral("button %1 (%2 x %3, wants %4 x %5)")
                               .arg(b->text())
                               .arg(b->width())
                               .arg(b->height())
                               .arg(b->sizeHint().width())
                               .arg(b->sizeHint().height());
    }
    if (!screen->screen()->availableGeometry().contains(box->geometry()))
        laid.faults << QStringLiteral("past the screen's edge");
    // The text's margin from the box's edge grows with the font too.
    const QRect textInBox(label->mapTo(box.get(), QPoint()), label->size());
    if (box->width() - textInBox.right() < qRound(8 * factor))
        laid.faults << QStringLiteral("text at the box's right edge");
    box->close();
    return laid;
}

}  // namespace

class TestBoxScaling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The program's style.
        QApplication::setStyle(new widgets::ScalingStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(3840, 2160));
    }

    // Every box of a section (Pause, Quit, End Section, the hint on the answer page and its Quit)
    // and the export's, at every zoom: its text at a width that suits its font, as at 100 %, so
    // never more than a line more than there; wider than tall; its buttons whole.
    void boxesAtEveryZoom_data()
    {
        QTest::addColumn<int>("percent");
        for (int percent : {100, 150, 218, 300, 400})
            QTest::addRow("%d %%", percent) << percent;
    }
    void boxesAtEveryZoom()
    {
        QFETCH(int, percent);
        QTemporaryDir folder;
        Run r(folder.filePath(QStringLiteral("savetestgre1v.dat")));
        r.screens.zoom().choose(Zoom{false, percent});
        QStringList faults;
        int seen = 0;
        const auto check = [&](QWidget* screen, const QString& prompt, int style, const QString& title) {
            const Laid at100 = [&] {
                r.screens.zoom().choose(Zoom{false, 100});
                const Laid l = layOut(screen, prompt, style, title);
                r.screens.zoom().choose(Zoom{false, percent});
                return l;
            }();
            const Laid laid = layOut(screen, prompt, style, title);
            ++seen;
            for (const QString& f : laid.faults)
                faults << QStringLiteral("%1: %2").arg(title, f);
            if (laid.text.width() <= laid.text.height())
                faults << QStringLiteral("%1: text %2 x %3").arg(title).arg(laid.text.width()).arg(laid.text.height());
            if (laid.lines > at100.lines + 1)
                faults << QStringLiteral("%1: %2 lines, %3 at 100 %").arg(title).arg(laid.lines).arg(at100.lines);
        };
        r.platform.whileBoxOpen = [&] {
            const FakePlatform::Box& b = r.platform.boxes.back();
            QWidget* on = r.screens.testScreen() && r.screens.testScreen()->isVisible()
                              ? static_cast<QWidget*>(r.screens.testScreen())
                              : static_cast<QWidget*>(r.page());
            check(on, b.prompt, b.style, b.title);
        };
        r.screens.introduction()->startButton->click();
        TestScreen* t = r.screens.testScreen();
        t->pauseButton->click();
        t->quitButton->click();  // answered No
        r.platform.answers = {msgbox::Yes};
        t->endSectionButton->click();
        QVERIFY(r.page() && r.page()->isVisible());
        r.page()->quitButton->click();  // answered No
        QCOMPARE(seen, 5);
        check(r.page(),
              QStringLiteral("Every attempt was written to %1.")
                  .arg(folder.filePath(QStringLiteral("Documents/attempts 2026-12-14 00-36-00.csv"))),
              msgbox::OkInfo, QStringLiteral("Export to CSV"));
        r.platform.whileBoxOpen = nullptr;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The hint about the green buttons comes once the answer page shows, fitted to the whole
    // screen: at the page's zoom and over the window's middle.
    void hintOverThePage()
    {
        QTemporaryDir folder;
        Run r(folder.filePath(QStringLiteral("savetestgre1v.dat")));
        r.screens.zoom().choose(Zoom{});
        bool checked = false;
        r.platform.whileBoxOpen = [&] {
            if (r.platform.boxes.back().title != QLatin1String("Explanations"))
                return;
            checked = true;
            AnswerPageScreen* page = r.page();
            QVERIFY(page && page->isVisible());
            QCOMPARE(page->size(), QSize(3840, 2160));
            QVERIFY(page->factor() > 3);
            const std::unique_ptr<QMessageBox> box = QtPlatform::makeBox(
                page, r.platform.boxes.back().prompt, r.platform.boxes.back().style, r.platform.boxes.back().title);
            QCOMPARE(box->font().pointSizeF(), QApplication::font().pointSizeF() * page->factor());
            box->show();
            QVERIFY((box->geometry().center() - page->geometry().center()).manhattanLength() <= 2);
            box->close();
        };
        r.screens.introduction()->startButton->click();
        r.platform.answers = {msgbox::Yes};
        r.screens.testScreen()->endSectionButton->click();
        QVERIFY(checked);
    }
};

QTEST_MAIN(TestBoxScaling)
#include "tst_boxscaling.moc"
