#include "bank/bank.h"
#include "fakes/fakeplatform.h"
#include "screens/answerpagescreen.h"
#include "history/historystore.h"
#include "results/breakdown.h"
#include "screens/introductionscreen.h"
#include "screens/practicescreen.h"
#include "screens/screenset.h"
#include "screens/splashscreen.h"
#include "screens/testchooserscreen.h"
#include "screens/testscreen.h"
#include "state/introtexts.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Program {
    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens;
    QTemporaryDir data;  // a history of its own: a section left running is no other run's to take up
    explicit Program(BuildConfig config = {3, 1, 0, 1}) : screens(record, platform, config)
    {
        screens.historyPath = data.filePath(QStringLiteral("history.sqlite"));
        // Builds of other kinds carry banks of their own; this one's test 1 stands in for them.
        if (testCarried(config.testkind, config.testnumber))
            screens.start();
        else
            screens.start(bankContent(3, 1).get());
    }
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
    // Sections that end go into the history of attempts: the test folders, never the student's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // A bank that does not read is said at once; nothing else starts.
    void damagedBankIsSaid_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("{\"entries\": [");
        QTest::newRow("no questions") << QByteArray("{\"entries\": [], \"passages\": {}}");
    }
    void damagedBankIsSaid()
    {
        QFETCH(QByteArray, json);
        FakePlatform platform;
        SharedRecord record;
        ScreenSet screens(record, platform, {3, 1, 0, 1});
        const BankContent broken = parseBank(json);
        QVERIFY(!screens.start(&broken));
        QCOMPARE(platform.boxes.size(), std::size_t(1));
        QVERIFY(platform.lastPrompt().startsWith(QStringLiteral("The question bank built into this program is damaged")));
        QVERIFY(!screens.splash());
    }

    // A damaged bank is said when its test is chosen, and only then: this test program carries a
    // broken bank as test 9 (tests/data), which a run of another test never reads.
    void damagedBankOfTheChosenTest()
    {
        QVERIFY(testCarried(3, 9));
        FakePlatform platform;
        SharedRecord record;
        ScreenSet screens(record, platform, {3, 9, 0, 1});
        QVERIFY(!screens.start());
        QCOMPARE(platform.boxes.size(), std::size_t(1));
        QVERIFY(platform.lastPrompt().startsWith(
            QStringLiteral("The question bank built into this program is damaged (not JSON: ")));
        QVERIFY(!screens.splash());

        Program other;
        QVERIFY(other.platform.boxes.empty());
        QVERIFY(other.screens.splash() && other.screens.splash()->isVisible());
    }

    // The splash first, and nothing before it that it does not need: when it shows, no bank has
    // been parsed, no database opened and no setting read but the zoom. The chosen test's bank is
    // parsed once it is up, in place of the one held before; the history opens when a section
    // ends, the first thing that needs it.
    void splashBeforeBankAndHistory()
    {
        QTemporaryDir dir;
        // Test 2's bank is the one held when the run begins; nothing else holds it, so it is let go
        // as soon as another bank is parsed.
        const std::weak_ptr<const BankContent> held = bankContent(3, 2);
        QVERIFY(!held.expired());
        FakePlatform platform;
        SharedRecord record;
        ScreenSet screens(record, platform, {3, 1, 0, 1});
        screens.historyPath = dir.filePath(QStringLiteral("history.sqlite"));
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());

        struct AtShow : QObject {
            const std::weak_ptr<const BankContent>& held;
            const FakePlatform& platform;
            bool shown = false, bankParsed = false, databaseOpened = false;
            QStringList settingsRead;
            AtShow(const std::weak_ptr<const BankContent>& h, const FakePlatform& p) : held(h), platform(p) {}
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (!shown && event->type() == QEvent::Show && watched->objectName() == QLatin1String("splashScreen")) {
                    shown = true;
                    bankParsed = held.expired();
                    databaseOpened = !QSqlDatabase::connectionNames().isEmpty();
                    settingsRead = platform.settingsRead;
                }
                return false;
            }
        } atShow(held, platform);
        qApp->installEventFilter(&atShow);
        const bool started = screens.start();
        qApp->removeEventFilter(&atShow);
        QVERIFY(started);
        QVERIFY(atShow.shown);
        QVERIFY(!atShow.bankParsed);
        QVERIFY(!atShow.databaseOpened);
        QCOMPARE(atShow.settingsRead, QStringList{QStringLiteral("zoom")});

        QVERIFY(held.expired());  // test 1's bank parsed, test 2's let go
        QVERIFY(screens.splash()->isVisible());
        screens.endSplash();
        QVERIFY(screens.introduction()->isVisible());
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
        QVERIFY(!QFile::exists(screens.historyPath));

        screens.introduction()->startButton->click();
        QCOMPARE(record.qtext[32], QStringLiteral("PECCADILLO : FELONY::"));  // from test 1's bank
        platform.answers = {msgbox::Yes};
        screens.testScreen()->endSectionButton->click();
        QVERIFY(screens.answerPage()->isVisible());
        QVERIFY(!QSqlDatabase::connectionNames().isEmpty());
        QVERIFY(QFile::exists(screens.historyPath));
    }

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
        QPointer<SplashScreen> splash = p.screens.splash();
        QVERIFY(splash && splash->isVisible());
        QVERIFY(!p.screens.introduction()->isVisible());
        QVERIFY(splash->timer.isActive());
        QCOMPARE(splash->timer.interval(), SplashScreen::intervalMs);
        QCOMPARE(splash->timer.timerType(), Qt::PreciseTimer);
        QCOMPARE(splash->platformLabel->text(), p.platform.system);  // the system it runs on

        if (byKey) {
            QTest::keyClick(splash, Qt::Key_Shift);  // produces no character: ignored
            QVERIFY(p.screens.splash());
            QTest::keyClick(splash, Qt::Key_Q);
        } else {
            p.platform.time += 5.499;  // a timer that fires early does not end it
            splash->tick();
            QVERIFY(p.screens.splash());
            QVERIFY(splash->timer.isActive());
            p.platform.time += 0.001;
            splash->tick();
        }
        QVERIFY(!p.screens.splash());
        QVERIFY(p.screens.introduction()->isVisible());
        flushDeletes();
        QVERIFY(!splash);  // unloaded for good

        // Nothing shows the introduction a second time.
        p.screens.introduction()->hide();
        p.screens.endSplash();
        QVERIFY(!p.screens.introduction()->isVisible());
    }

    void introductionAfterTheSplash()
    {
        Program p;
        p.screens.endSplash();
        IntroductionScreen* f = p.screens.introduction();
        QCOMPARE(f->windowTitle(), QStringLiteral("GMAT/GRE INTRODUCTION"));
        QCOMPARE(f->titleLabel->text(), QStringLiteral("GRE-Verbal Section Test  1: V. 8.0 10/01"));
        QCOMPARE(widgets::text(f->introductionBox), shortGreText(p.record));
        QVERIFY(f->introductionBox->isReadOnly());
        QCOMPARE(widgets::face(f->instructionsButton), widgets::color(widgets::lightYellow));
        QCOMPARE(widgets::face(f->velomarkButton), widgets::color(widgets::buttonFace));
        QVERIFY(f->howToBuyButton->isHidden());
        QVERIFY(f->mediumOption->isChecked());
        QCOMPARE(p.record.sectname, QStringLiteral("GRE-Verbal"));
        QCOMPARE(p.record.paceschedule[5], 245.0);  // Medium in force
        QCOMPARE(p.record.parabreak, crlf2);
        QCOMPARE(p.record.stepweight[2], 1.8);
        QCOMPARE(p.record.screenwidth, p.platform.screenWidth);
    }

    void textButtonsMoveTheHighlight()
    {
        Program p;
        p.screens.endSplash();
        IntroductionScreen* f = p.screens.introduction();
        const struct {
            QPushButton* button;
            QString text;
        } presses[] = {{f->velomarkButton, velomarkText(p.record)},
                       {f->howToBuyButton, howToBuyText(p.record)},
                       {f->instructionsButton, instructionsText(p.record)}};
        for (const auto& press : presses) {
            press.button->click();
            QCOMPARE(widgets::text(f->introductionBox), press.text);
            for (QPushButton* b : {f->instructionsButton, f->velomarkButton, f->howToBuyButton})
                QCOMPARE(widgets::face(b),
                         widgets::color(b == press.button ? widgets::lightYellow : widgets::buttonFace));
        }
        // In this build "Instructions" shows the long text, not the short one seen at start.
        QVERIFY(widgets::text(f->introductionBox).contains(QStringLiteral("VERBAL HELP")));
    }

    // Extended time: standard at every start; the choice stretches the level in force, before or
    // after it is chosen, and the answer page says which time was allowed.
    void timeAllowed()
    {
        Program p;
        p.screens.endSplash();
        IntroductionScreen* f = p.screens.introduction();
        QVERIFY(f->standardTimeOption->isChecked());
        QCOMPARE(f->doubleTimeOption->text(), QStringLiteral("Double time"));
        clickOption(f->doubleTimeOption);
        QVERIFY(f->doubleTimeOption->isChecked() && f->mediumOption->isChecked());  // two separate choices
        QCOMPARE(p.record.sectionsecs, 3599);
        QCOMPARE(p.record.paceschedule[1], 100.0);
        clickOption(f->highOption);
        QCOMPARE(p.record.paceschedule[12], 1320.0);
        clickOption(f->timeAndAHalfOption);
        QCOMPARE(p.record.sectionsecs, 2699);
        QCOMPARE(p.record.paceschedule[12], 990.0);
        clickOption(f->doubleTimeOption);
        f->startButton->click();
        QCOMPARE(p.screens.testScreen()->timeLeftLabel->text(), QStringLiteral(" 59: 00"));
        p.platform.answers = {msgbox::Yes};
        p.screens.testScreen()->endSectionButton->click();
        QLabel* said = p.screens.answerPage()->timeAllowedLabel;
        QVERIFY(said->isVisible());
        QCOMPARE(said->text(), QStringLiteral("Time allowed: double time (60 minutes)"));

        Program standard;
        standard.screens.endSplash();
        QCOMPARE(standard.record.sectionsecs, 1799);
        standard.screens.introduction()->startButton->click();
        standard.platform.answers = {msgbox::Yes};
        standard.screens.testScreen()->endSectionButton->click();
        QVERIFY(!standard.screens.answerPage()->timeAllowedLabel->isVisible());
    }

    // Test 2, chosen at start-up: its title, its short splash, its own bank and saved file, and
    // no "Explanations" box on its answer page.
    void secondTest()
    {
        Program p({3, 2, 0, 1});
        QCOMPARE(p.screens.splash()->height(), twips::toPx(2970));
        QVERIFY(p.screens.savePath.endsWith(QStringLiteral("/savetestgre2v.dat")));
        p.screens.endSplash();
        QCOMPARE(p.screens.introduction()->titleLabel->text(), QStringLiteral("GRE-Verbal Section Test  2: V. 8.0 10/01"));
        p.screens.introduction()->startButton->click();
        QCOMPARE(p.record.qtext[31], bankContent(3, 2)->entries[27].stem);  // index 31 is test 2's 28th entry
        QCOMPARE(widgets::text(p.screens.testScreen()->questionBox), p.record.qtext[31]);
        p.platform.answers = {msgbox::Yes};
        p.screens.testScreen()->endSectionButton->click();
        QVERIFY(p.screens.answerPage()->isVisible());
        QVERIFY(!p.platform.box(QStringLiteral("Press the green buttons to view each question's explanation")));
    }

    void lastLevelChosenRunsTheSection()
    {
        Program p;
        p.screens.endSplash();
        IntroductionScreen* f = p.screens.introduction();
        clickOption(f->highOption);
        QCOMPARE(p.record.paceschedule[12], 660.0);
        clickOption(f->lowOption);
        QVERIFY(f->lowOption->isChecked());
        f->startButton->click();
        QCOMPARE(p.record.paceschedule[1], 45.0);
        QCOMPARE(p.record.paceschedule[12], 625.0);
        QCOMPARE(p.record.running, 1);
        QVERIFY(!f->isVisible());
        QVERIFY(p.screens.testScreen() && p.screens.testScreen()->isVisible());
        QCOMPARE(p.screens.testScreen()->windowTitle(), QStringLiteral("GMAT/GRE TEST"));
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
        SplashScreen* s = p.screens.splash();
        QTEST(s->titleLabel->text(), "splashTitle");
        QCOMPARE(s->height(), twips::toPx(splashHeightTwips));
        for (QPushButton* b : s->testButtons)
            QCOMPARE(b && b->isVisible(), testButtons);
        QCOMPARE(p.record.showbuy, howToBuy ? 1 : 0);
        p.screens.endSplash();
        QCOMPARE(p.screens.introduction()->howToBuyButton->isVisible(), howToBuy);
    }

    void selectionButtons()
    {
        Program p({2, 0, 0, 1});
        SplashScreen* s = p.screens.splash();
        // "GRE Verbal 1" shows a note and keeps the splash, and its tick waits for the box.
        p.platform.whileBoxOpen = [&] {
            p.platform.time += 6;
            s->tick();
            QVERIFY(p.screens.splash());
        };
        s->testButtons[3]->click();
        p.platform.whileBoxOpen = nullptr;
        QCOMPARE(p.platform.boxes.size(), std::size_t(1));
        QCOMPARE(p.platform.boxes[0].prompt, QStringLiteral("Press the green buttons to view each question's explanation"));
        QCOMPARE(p.platform.boxes[0].title, QStringLiteral("Explanations"));
        QCOMPARE(p.platform.boxes[0].style, msgbox::OkInfo);
        QVERIFY(p.screens.splash());
        // The other buttons but the first do nothing.
        for (int i : {1, 2, 4, 5, 6, 7, 8})
            s->testButtons[i]->click();
        QVERIFY(p.screens.splash());
        QCOMPARE(p.platform.boxes.size(), std::size_t(1));
        s->testButtons[0]->click();
        QVERIFY(!p.screens.splash());
        QVERIFY(p.screens.introduction()->isVisible());
    }

    // Change Test on the introduction opens the grid of the nine tests: the carried ones take
    // the focus and start, the others are disabled and say why; Esc, Cancel and closing go back
    // to the introduction with nothing changed.
    void changeTestOpensTheGrid()
    {
        Program p;
        p.screens.endSplash();
        IntroductionScreen* intro = p.screens.introduction();
        QPushButton* change = intro->changeTestButton;
        QVERIFY(change->isVisible());
        QVERIFY(change->focusPolicy() & Qt::TabFocus);
        QCOMPARE(change->text(), QStringLiteral("Change Test"));
        QVERIFY(!change->accessibleDescription().isEmpty());
        const QString title = intro->titleLabel->text();
        const QString text = widgets::text(intro->introductionBox);
        const QString savePath = p.screens.savePath;

        for (int way = 0; way < 3; ++way) {
            change->click();
            TestChooserScreen* grid = p.screens.chooser();
            QVERIFY(grid && grid->isVisible());
            QVERIFY(!intro->isVisible());
            // The series' nine, then GMAT Quantitative 1-3 and GMAT Verbal 1-3.
            static const bool carried[15] = {true, true, true, true,  true,  true, true, true,
                                             true, true, false, false, true, false, false};
            for (std::size_t i = 0; i < grid->testButtons.size(); ++i) {
                QPushButton* b = grid->testButtons[i];
                const SeriesButton& test = TestChooserScreen::testOf(i);
                QCOMPARE(b->text(), QString::fromLatin1(test.caption));
                QCOMPARE(b->isEnabled(), carried[i]);
                if (!carried[i]) {
                    const QString why = QStringLiteral("%1 is not included yet")
                                            .arg(testTitle(test.testkind, test.testnumber));
                    QCOMPARE(b->accessibleDescription(), why);
                    QCOMPARE(b->toolTip(), why);
                }
            }
            QCOMPARE(grid->testButtons[10]->accessibleDescription(),
                     QStringLiteral("GMAT Quantitative 2 is not included yet"));
            QCOMPARE(grid->focusWidget(), grid->testButtons[3]);  // the test in use, GRE Verbal 1
            if (way == 0)
                QTest::keyClick(grid->testButtons[3], Qt::Key_Escape);
            else if (way == 1)
                grid->cancelButton->click();
            else
                grid->close();
            QVERIFY(!grid->isVisible());
            QVERIFY(intro->isVisible());
            QCOMPARE(intro->titleLabel->text(), title);
            QCOMPARE(widgets::text(intro->introductionBox), text);
            QCOMPARE(p.screens.config().testkind, 3);
            QCOMPARE(p.screens.config().testnumber, 1);
            QCOMPARE(p.screens.savePath, savePath);
            QVERIFY(!p.platform.settings.contains(QLatin1String(keptTestSetting)));
        }
        QCOMPARE(p.platform.ended, 0);
    }

    // A carried test chosen in the grid (by mouse or by keyboard) is in use from then on: its
    // introduction on a fresh record, its saved file, kept for the next start, and Press to Start
    // gives a section of its kind with its own questions.
    void choosingATestStartsItsSection_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("testkind");
        QTest::addColumn<int>("testnumber");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("saved");
        QTest::newRow("GRE Math 1") << 0 << false << 2 << 1 << QStringLiteral("GRE-Math Section Test 1 : V. 8.0 10/01")
                                    << QStringLiteral("savetestgre1m.dat");
        QTest::newRow("GRE Verbal 3, by Enter") << 5 << true << 3 << 3
                                                << QStringLiteral("GRE-Verbal Section Test  3: V. 8.0 10/01")
                                                << QStringLiteral("savetestgre3v.dat");
        QTest::newRow("GRE Analytical 1") << 6 << false << 4 << 1
                                          << QStringLiteral("GRE-Analytical Section Test  1: V. 8.0 10/01")
                                          << QStringLiteral("savetestgre1a.dat");
    }
    void choosingATestStartsItsSection()
    {
        QFETCH(int, button);
        QFETCH(bool, byKey);
        QFETCH(int, testkind);
        QFETCH(int, testnumber);
        QFETCH(QString, title);
        QFETCH(QString, saved);
        Program p;
        p.screens.endSplash();
        IntroductionScreen* intro = p.screens.introduction();
        clickOption(intro->highOption);  // the student's choices stay through the change
        intro->changeTestButton->click();
        TestChooserScreen* grid = p.screens.chooser();
        if (byKey) {
            grid->testButtons[button]->setFocus();
            QTest::keyClick(grid->testButtons[button], Qt::Key_Return);
        } else {
            grid->testButtons[button]->click();
        }
        QVERIFY(!grid->isVisible());
        QVERIFY(intro->isVisible());
        QCOMPARE(p.screens.config().testkind, testkind);
        QCOMPARE(p.screens.config().testnumber, testnumber);
        QCOMPARE(p.record.testkind, testkind);
        QCOMPARE(p.record.testnumber, testnumber);
        QCOMPARE(intro->titleLabel->text(), title);
        QCOMPARE(QFileInfo(p.screens.savePath).fileName(), saved);
        QCOMPARE(p.platform.settings.value(QLatin1String(keptTestSetting)).toString(),
                 keptTestValue(testkind, testnumber));
        QCOMPARE(QGuiApplication::applicationDisplayName(), programTitle(testkind));
        QVERIFY(p.platform.boxes.empty());

        intro->startButton->click();
        QVERIFY(p.screens.testScreen()->isVisible());
        QCOMPARE(p.record.testkind, testkind);
        QCOMPARE(p.record.qcount, kindParams(testkind).qcount);
        QCOMPARE(p.record.skilllevel, int(SkillLevel::High));
        const std::shared_ptr<const BankContent> bank = bankContent(testkind, testnumber);
        QVERIFY(p.record.askedindex[1].has_value());
        const int first = *p.record.askedindex[1];
        const auto entry = std::find_if(bank->entries.begin(), bank->entries.end(),
                                        [first](const BankEntry& e) { return e.index == first; });
        QVERIFY(entry != bank->entries.end());
        QCOMPARE(p.record.qtext[first], entry->stem);
        QVERIFY(!widgets::text(p.screens.testScreen()->questionBox).isEmpty());

        // Ended, it is recorded as its section and test, and its page offers Practice of it,
        // whose types are the section's own.
        p.platform.answers = {msgbox::Yes};
        p.screens.testScreen()->endSectionButton->click();
        QVERIFY(p.screens.answerPage()->isVisible());
        const std::vector<Attempt> attempts = p.screens.history()->attempts();
        QCOMPARE(attempts.size(), std::size_t(1));
        QCOMPARE(attempts[0].testkind, testkind);
        QCOMPARE(attempts[0].testnumber, testnumber);
        QVERIFY(p.screens.answerPage()->practiceButton->isVisible());
        p.screens.answerPage()->practiceButton->click();
        PracticeScreen* practice = p.screens.practiceScreen();
        QVERIFY(practice && practice->isVisible());
        QCOMPARE(int(practice->typeBoxes.size()), int(typesOf(testkind).size()));
        // Back returns to the page it came from, and the page's Back to Introduction goes on.
        practice->backButton->click();
        QVERIFY(p.screens.answerPage()->isVisible() && !intro->isVisible());
        p.screens.answerPage()->backButton->click();
        QVERIFY(intro->isVisible());
        QCOMPARE(p.record.testkind, testkind);
    }

    void closingWindowsEndsThem()
    {
        Program p;
        p.screens.splash()->close();  // as a key would
        QVERIFY(!p.screens.splash());
        QVERIFY(p.screens.introduction()->isVisible());
        QCOMPARE(p.platform.ended, 0);
        p.screens.introduction()->close();
        QCOMPARE(p.platform.ended, 1);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
