#include "fakes/fakeplatform.h"
#include "screens/form1.h"
#include "screens/form2.h"
#include "screens/frmsplash.h"
#include "screens/screens.h"
#include "state/introtexts.h"
#include "state/module1.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

struct Program {
    FakePlatform platform;
    Module1 record;
    ScreenSet screens;
    explicit Program(BuildConfig config = {3, 1, 0, 1}) : screens(record, platform, config) { screens.start(); }
};

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void clickOption(QRadioButton* option)
{
    // Click the circle itself: the middle of a wide option can miss it.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splashEndsOnce_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("by the tick") << false;
        QTest::newRow("by a key") << true;
    }
    void splashEndsOnce()
    {
        QFETCH(bool, byKey);
        Program p;
        QPointer<FrmSplash> splash = p.screens.splash();
        QVERIFY(splash && splash->isVisible());
        QVERIFY(!p.screens.form1()->isVisible());
        QVERIFY(splash->Timer1.isActive());
        QCOMPARE(splash->Timer1.interval(), FrmSplash::intervalMs);
        QCOMPARE(splash->Timer1.timerType(), Qt::PreciseTimer);

        if (byKey) {
            QTest::keyClick(splash, Qt::Key_Shift);  // produces no character: ignored
            QVERIFY(p.screens.splash());
            QTest::keyClick(splash, Qt::Key_Q);
        } else {
            p.platform.time += 5.499;  // a timer that fires early does not end it
            splash->tick();
            QVERIFY(p.screens.splash());
            QVERIFY(splash->Timer1.isActive());
            p.platform.time += 0.001;
            splash->tick();
        }
        QVERIFY(!p.screens.splash());
        QVERIFY(p.screens.form1()->isVisible());
        flushDeletes();
        QVERIFY(!splash);  // unloaded for good

        // Nothing shows the introduction a second time.
        p.screens.form1()->hide();
        p.screens.endSplash();
        QVERIFY(!p.screens.form1()->isVisible());
    }

    void introductionAfterTheSplash()
    {
        Program p;
        p.screens.endSplash();
        Form1* f = p.screens.form1();
        QCOMPARE(f->windowTitle(), QStringLiteral("GMAT/GRE INTRODUCTION"));
        QCOMPARE(f->Label1->text(), QStringLiteral("GRE-Verbal Section Test  1: V. 8.0 10/01"));
        QCOMPARE(vb::text(f->Text2), shortGreText(p.record));
        QVERIFY(f->Text2->isReadOnly());
        QCOMPARE(vb::face(f->helpbutt), vb::color(vb::lightYellow));
        QCOMPARE(vb::face(f->velomarkbutt), vb::color(vb::buttonFace));
        QVERIFY(f->hintsbutt->isHidden());
        QVERIFY(f->medium->isChecked());
        QCOMPARE(p.record.sectname, QStringLiteral("GRE-Verbal"));
        QCOMPARE(p.record.paceschedule[5], 245);  // Medium in force
        QCOMPARE(p.record.parabreak, crlf2);
        QCOMPARE(p.record.stepweight[2], 1.8);
        QCOMPARE(p.record.screenwidth, p.platform.screenWidth);
    }

    void textButtonsMoveTheHighlight()
    {
        Program p;
        p.screens.endSplash();
        Form1* f = p.screens.form1();
        const struct {
            QPushButton* button;
            QString text;
        } presses[] = {{f->velomarkbutt, velomarkText(p.record)},
                       {f->hintsbutt, howToBuyText(p.record)},
                       {f->helpbutt, instructionsText(p.record)}};
        for (const auto& press : presses) {
            press.button->click();
            QCOMPARE(vb::text(f->Text2), press.text);
            for (QPushButton* b : {f->helpbutt, f->velomarkbutt, f->hintsbutt})
                QCOMPARE(vb::face(b), vb::color(b == press.button ? vb::lightYellow : vb::buttonFace));
        }
        // In this build "Instructions" shows the long text, not the short one seen at start.
        QVERIFY(vb::text(f->Text2).contains(QStringLiteral("VERBAL HELP")));
    }

    void lastLevelChosenRunsTheSection()
    {
        Program p;
        p.screens.endSplash();
        Form1* f = p.screens.form1();
        clickOption(f->high);
        QCOMPARE(p.record.paceschedule[12], 660);
        clickOption(f->low);
        QVERIFY(f->low->isChecked());
        f->Command4->click();
        QCOMPARE(p.record.paceschedule[1], 45);
        QCOMPARE(p.record.paceschedule[12], 625);
        QCOMPARE(p.record.running, 1);
        QVERIFY(!f->isVisible());
        QVERIFY(p.screens.form2() && p.screens.form2()->isVisible());
        QCOMPARE(p.screens.form2()->windowTitle(), QStringLiteral("GMAT/GRE TEST"));
    }

    void buildVariants_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("splashTitle");
        QTest::addColumn<int>("splashHeightTwips");
        QTest::addColumn<bool>("testButtons");
        QTest::addColumn<bool>("howToBuy");
        QTest::newRow("this build") << 3 << 1 << "GRE CAT (Computer-Adaptive Test)" << 5070 << false << false;
        QTest::newRow("later GRE test") << 3 << 2 << "GRE CAT (Computer-Adaptive Test)" << 2970 << false << false;
        QTest::newRow("selection") << 2 << 0 << "GRE CAT (Computer-Adaptive Test)" << 5070 << true << false;
        QTest::newRow("free GMAT") << 0 << 1 << "GMAT CAT (Computer-Adaptive Test)" << 5070 << false << true;
        QTest::newRow("GMAT Verbal") << 1 << 1 << "GMAT CAT (Computer-Adaptive Test)" << 5070 << false << false;
    }
    void buildVariants()
    {
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(int, splashHeightTwips);
        QFETCH(bool, testButtons);
        QFETCH(bool, howToBuy);
        Program p({kind, number, 0, 1});
        FrmSplash* s = p.screens.splash();
        QTEST(s->Label1->text(), "splashTitle");
        QCOMPARE(s->height(), twips::toPx(splashHeightTwips));
        for (QPushButton* b : s->grebut)
            QCOMPARE(b->isVisible(), testButtons);
        QCOMPARE(p.record.showbuy, howToBuy ? 1 : 0);
        p.screens.endSplash();
        QCOMPARE(p.screens.form1()->hintsbutt->isVisible(), howToBuy);
    }

    void selectionButtons()
    {
        Program p({2, 0, 0, 1});
        FrmSplash* s = p.screens.splash();
        // "GRE Verbal 1" shows a note and keeps the splash, and its tick waits for the box.
        p.platform.whileBoxOpen = [&] {
            p.platform.time += 6;
            s->tick();
            QVERIFY(p.screens.splash());
        };
        s->grebut[3]->click();
        p.platform.whileBoxOpen = nullptr;
        QCOMPARE(p.platform.boxes.size(), std::size_t(1));
        QCOMPARE(p.platform.boxes[0].prompt, QStringLiteral("Press the green buttons to view each question's explanation"));
        QCOMPARE(p.platform.boxes[0].title, QStringLiteral("Explanations"));
        QCOMPARE(p.platform.boxes[0].style, msgbox::OkInfo);
        QVERIFY(p.screens.splash());
        // The other buttons but the first do nothing.
        for (int i : {1, 2, 4, 5, 6, 7, 8})
            s->grebut[i]->click();
        QVERIFY(p.screens.splash());
        QCOMPARE(p.platform.boxes.size(), std::size_t(1));
        s->grebut[0]->click();
        QVERIFY(!p.screens.splash());
        QVERIFY(p.screens.form1()->isVisible());
    }

    void closingWindowsEndsThem()
    {
        Program p;
        p.screens.splash()->close();  // as a key would
        QVERIFY(!p.screens.splash());
        QVERIFY(p.screens.form1()->isVisible());
        QCOMPARE(p.platform.ended, 0);
        p.screens.form1()->close();
        QCOMPARE(p.platform.ended, 1);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
