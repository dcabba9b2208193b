#include "fakes/fakeplatform.h"
#include "history/historystore.h"
#include "screens/answerpagescreen.h"
#include "screens/introductionscreen.h"
#include "screens/pacechartview.h"
#include "screens/screenset.h"
#include "screens/testscreen.h"
#include "state/sharedrecord.h"
#include "ui/qtplatform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// A run of the program past the splash, with "Press to Start" pressed at clock reading 1000.
struct Section {
    QTemporaryDir data;  // a history of its own: a section left running is no other test's to take up
    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens;
    TestScreen* f = nullptr;

    explicit Section(double screenTwips = 19200, int test = 1) : screens(record, platform, {3, test, 0, 1})
    {
        platform.screenWidth = screenTwips;
        screens.historyPath = data.filePath(QStringLiteral("history.sqlite"));
        screens.start();
        screens.endSplash();
        screens.introduction()->startButton->click();
        f = screens.testScreen();
    }
    // Lets `seconds` pass and runs the tick the screen's timer would run.
    void wait(double seconds)
    {
        platform.time += seconds;
        f->tick();
    }
    void answer(int circle)
    {
        f->answerCircles[circle]->click();
        f->nextQuestionButton->click();
        f->nextQuestionButton->click();
    }
    bool onAnswerPage() const { return screens.answerPage() && screens.answerPage()->isVisible() && !f->isVisible(); }
};

}  // namespace

class TestTestScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sections that end go into the history of attempts: the test folders, never the student's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void wholeSectionFromPressToStart()
    {
        Section s;
        QVERIFY(s.f->isVisible());
        // The first question is in place at once, not a tick later.
        QCOMPARE(widgets::text(s.f->questionBox), s.record.qtext[31]);
        QCOMPARE(s.f->questionNumberLabel->text(), QStringLiteral("Question 1 of  30"));
        QCOMPARE(s.f->timeLeftLabel->text(), QStringLiteral(" 29: 00"));
        QVERIFY(s.f->tickTimer.isActive());
        for (int q = 1; q <= 30; ++q) {
            s.wait(40);
            QCOMPARE(s.f->questionNumberLabel->text(), QStringLiteral("Question %1 of  30").arg(q));
            QCOMPARE(*s.record.askedindex[q], s.record.bankoffset + q);
            QCOMPARE(widgets::text(s.f->questionBox), s.record.qtext[s.record.bankoffset + q]);
            s.answer(q % 5);
        }
        const FakePlatform::Box* end = s.platform.box(QStringLiteral("You have finished all questions"));
        QVERIFY(end);
        QCOMPARE(end->title, QStringLiteral("End of Test"));
        QVERIFY(s.onAnswerPage());
        QCOMPARE(s.record.qnum, 31);
        QCOMPARE(s.record.running, 0);
        QCOMPARE(*s.record.tseconds[30], 40);
        QVERIFY(!s.f->tickTimer.isActive());
    }

    void nextQuestionNeedsAChoice()
    {
        Section s;
        s.f->nextQuestionButton->click();
        QCOMPARE(s.platform.beeps, 1);
        QCOMPARE(s.platform.lastPrompt(), QStringLiteral("Please enter a choice before pressing 'next question'"));
        QCOMPARE(s.platform.boxes.back().title, QString());
        QCOMPARE(s.record.qnum, 1);
        s.f->answerCircles[1]->click();
        s.f->nextQuestionButton->click();
        QCOMPARE(s.f->nextQuestionButton->text(), QStringLiteral("Confirm"));
        QCOMPARE(widgets::face(s.f->nextQuestionButton), widgets::color(widgets::lightYellow));
        s.f->answerCircles[2]->click();  // a new choice needs two presses again
        QCOMPARE(s.f->nextQuestionButton->text(), QStringLiteral("Next Question"));
        QCOMPARE(widgets::face(s.f->nextQuestionButton), widgets::color(widgets::lightGrey));
    }

    void answerTimeIsTheSecondPress()
    {
        Section s;
        s.platform.time += 37.6;  // no tick ran since the start
        s.f->answerCircles[0]->click();
        s.f->nextQuestionButton->click();
        s.f->nextQuestionButton->click();
        QCOMPARE(*s.record.tseconds[1], 37);
        QCOMPARE(*s.record.tpratio[1], 0.7);
        for (QRadioButton* c : s.f->answerCircles)
            QVERIFY(!c->isChecked());
        QCOMPARE(s.f->questionNumberLabel->text(), QStringLiteral("Question 2 of  30"));
    }

    void keyboard()
    {
        Section s;
        QTest::keyClick(s.f->nextQuestionButton, Qt::Key_C);  // keys reach the screen whatever has the focus
        QVERIFY(s.f->answerCircles[2]->isChecked());
        QCOMPARE(*s.record.yourans[1], 3);
        QTest::keyClick(s.f->choiceBoxes[0], Qt::Key_5);
        QCOMPARE(*s.record.yourans[1], 5);
        QTest::keyClick(s.f, Qt::Key_Return);
        QTest::keyClick(s.f, Qt::Key_Enter);
        QCOMPARE(s.record.qnum, 2);
        QVERIFY(s.f->questionBox->isReadOnly());
        QVERIFY(s.f->choiceBoxes[0]->isReadOnly());
        // A click on an answer's text chooses it too.
        QTest::mouseClick(s.f->choiceBoxes[3]->viewport(), Qt::LeftButton);
        QCOMPARE(*s.record.yourans[2], 4);
    }

    // What a screen reader hears: each circle's choice, the time left without the blink, and the
    // focus in the help while it is open.
    void screenReader()
    {
        Section s;
        const SharedRecord& m = s.record;
        const QString first[5] = {m.choicea[31], m.choiceb[31], m.choicec[31], m.choiced[31], m.choicee[31]};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(s.f->answerCircles[c]->accessibleDescription(), widgets::displayText(first[c]));
        s.answer(0);
        QCOMPARE(s.f->answerCircles[4]->accessibleDescription(),
                 widgets::displayText(s.record.choicee[s.record.bankoffset + 2]));
        QCOMPARE(s.f->timeLeftLabel->accessibleDescription(), QStringLiteral("Time left: 29 minutes"));
        s.wait(1799 - 4 * 60 - 8 - (s.platform.time - 1000));  // 4:08 left: an even second blinks
        QCOMPARE(s.f->timeLeftLabel->text(), QStringLiteral(" "));
        QCOMPARE(s.f->timeLeftLabel->accessibleDescription(), QStringLiteral("Time left: 4 minutes 8 seconds"));

        s.f->nextQuestionButton->setFocus();
        s.f->helpButton->click();
        QCOMPARE(s.f->focusWidget(), s.f->helpBox);
        s.f->helpButton->click();
        QCOMPARE(s.f->focusWidget(), s.f->nextQuestionButton);
    }

    // A choice made beside the open help is taken, by a click or a key, and Next Question closes
    // the help and goes on with it; with no choice, the help stays and the box asks for one.
    void choiceBesideTheHelp()
    {
        Section s;
        for (const bool byKey : {false, true}) {
            const int before = s.record.qnum;
            s.f->helpButton->click();
            QVERIFY(s.f->helpBox->isVisible());
            if (byKey)
                QTest::keyClick(s.f, Qt::Key_C);
            else
                s.f->answerCircles[2]->click();
            QVERIFY(s.f->answerCircles[2]->isChecked());
            QCOMPARE(*s.record.yourans[before], 3);
            s.f->nextQuestionButton->click();
            QVERIFY(!s.f->helpBox->isVisible());
            QCOMPARE(s.f->helpButton->text(), QStringLiteral("Help"));
            QCOMPARE(s.f->nextQuestionButton->text(), QStringLiteral("Confirm"));
            s.f->nextQuestionButton->click();
            QCOMPARE(s.record.qnum, before + 1);
        }
        QVERIFY(s.platform.boxes.empty());
    }

    // Buttons take the focus from Tab, not from a click: after Help is opened and closed with the
    // mouse, C and Enter choose and arm. The default look is on the button Enter presses.
    void enterAfterAClick()
    {
        Section s;
        s.f->activateWindow();  // focus events reach an active window only
        QVERIFY(QTest::qWaitForWindowActive(s.f));
        QCOMPARE(s.f->helpButton->focusPolicy(), Qt::TabFocus);
        QTest::mouseClick(s.f->helpButton, Qt::LeftButton);
        QTest::mouseClick(s.f->helpButton, Qt::LeftButton);
        QVERIFY(!s.f->helpBox->isVisible());
        QVERIFY(s.f->focusWidget() != s.f->helpButton);
        QTest::keyClick(s.f, Qt::Key_C);
        QTest::keyClick(s.f, Qt::Key_Return);
        QVERIFY(!s.f->helpBox->isVisible());
        QCOMPARE(s.f->nextQuestionButton->text(), QStringLiteral("Confirm"));
        QVERIFY(s.f->nextQuestionButton->isDefault());
        s.f->pauseButton->setFocus(Qt::TabFocusReason);
        QVERIFY(s.f->pauseButton->isDefault() && !s.f->nextQuestionButton->isDefault());
        s.f->answerCircles[2]->setFocus(Qt::TabFocusReason);
        QVERIFY(!s.f->pauseButton->isDefault() && s.f->nextQuestionButton->isDefault());
        QCOMPARE(s.f->answerCircles[2]->toolTip(), QStringLiteral("Answer C: press C or 3"));
        // F1 opens the help and closes it again.
        QTest::keyClick(s.f, Qt::Key_F1);
        QVERIFY(s.f->helpBox->isVisible());
        QTest::keyClick(s.f, Qt::Key_F1);
        QVERIFY(!s.f->helpBox->isVisible());
    }

    // A box takes the zoom of the screen that asks it, for its text, buttons and icon, and stands
    // centred on that screen (shown here, never run: nothing waits for an answer).
    void boxesFollowTheZoom_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("50 %") << 50;
        QTest::newRow("100 %") << 100;
        QTest::newRow("218 %") << 218;
        QTest::newRow("400 %") << 400;
    }
    void boxesFollowTheZoom()
    {
        QFETCH(int, percent);
        Section s;
        s.screens.zoom().choose(Zoom{false, percent});
        QCOMPARE(s.f->factor(), percent / 100.0);
        const auto box = QtPlatform::makeBox(s.f, QStringLiteral("Are you sure you want to end the test section?"),
                                             msgbox::YesNoQuestion | msgbox::DefaultNo, QStringLiteral("Quit?"));
        QCOMPARE(box->font().pointSizeF(), QApplication::font().pointSizeF() * percent / 100);
        QAbstractButton* no = box->button(QMessageBox::No);
        QCOMPARE(no->font().pointSizeF(), box->font().pointSizeF());
        QCOMPARE(box->defaultButton(), no);
        const int icon = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
        QCOMPARE(box->iconPixmap().width(), qRound(icon * percent / 100.0));
        box->show();
        QVERIFY((box->geometry().center() - s.f->geometry().center()).manhattanLength() <= 2);
        box->close();
        // A box no screen asked for belongs to the one on show.
        QCOMPARE(QtPlatform::makeBox(nullptr, QStringLiteral("x"), msgbox::OkInfo, QString())->font(), box->font());
    }

    // A held key repeats; the repeats neither choose, arm nor confirm.
    void heldKeysRepeatNothing()
    {
        Section s;
        const auto repeat = [&](Qt::Key key, const QString& text) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, true);
            QApplication::sendEvent(s.f->nextQuestionButton, &press);
        };
        QTest::keyClick(s.f, Qt::Key_C);
        repeat(Qt::Key_D, QStringLiteral("d"));
        QCOMPARE(*s.record.yourans[1], 3);
        QTest::keyClick(s.f, Qt::Key_Return);
        QCOMPARE(s.f->nextQuestionButton->text(), QStringLiteral("Confirm"));
        repeat(Qt::Key_Return, QStringLiteral("\r"));
        repeat(Qt::Key_Return, QStringLiteral("\r"));
        QCOMPARE(s.record.qnum, 1);
        QCOMPARE(s.f->nextQuestionButton->text(), QStringLiteral("Confirm"));
        QTest::keyClick(s.f, Qt::Key_Return);
        QCOMPARE(s.record.qnum, 2);
        repeat(Qt::Key_Enter, QStringLiteral("\r"));  // nothing is chosen yet: not even the beep
        QCOMPARE(s.platform.beeps, 0);

        // Repeats that X did not have marked: a press with no release since the one that
        // counted, and a release and a press at the same instant. Only a new press confirms.
        const auto key = [&](QEvent::Type type, unsigned long at) {
            QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            event.setTimestamp(at);
            QApplication::sendEvent(s.f->nextQuestionButton, &event);
        };
        QTest::keyClick(s.f, Qt::Key_B);
        key(QEvent::KeyPress, 5000);
        QCOMPARE(s.f->nextQuestionButton->text(), QStringLiteral("Confirm"));
        key(QEvent::KeyPress, 5500);
        key(QEvent::KeyRelease, 5533);
        key(QEvent::KeyPress, 5533);
        key(QEvent::KeyRelease, 5566);
        key(QEvent::KeyPress, 5566);
        QCOMPARE(s.record.qnum, 2);
        key(QEvent::KeyRelease, 5600);
        key(QEvent::KeyPress, 5790);
        QCOMPARE(s.record.qnum, 3);
    }

    // Only a left click on an answer's text chooses it: not a right click, not a drag that selects.
    void onlyALeftClickOnTheTextChooses()
    {
        Section s;
        QWidget* text = s.f->choiceBoxes[3]->viewport();
        QTest::mouseClick(text, Qt::RightButton);
        QVERIFY(!s.record.yourans[1]);
        QTest::mousePress(text, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(text, QPoint(60, 5));
        QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(60, 5));
        QVERIFY(!s.record.yourans[1]);
        QTest::mouseClick(text, Qt::LeftButton);
        QCOMPARE(*s.record.yourans[1], 4);
    }

    void endSection()
    {
        Section s;
        s.platform.answers = {msgbox::No};
        s.platform.whileBoxOpen = [&] {
            s.platform.time += 30;
            s.f->tick();  // a tick inside the box does nothing
            QCOMPARE(s.f->timeLeftLabel->text(), QStringLiteral(" 29: 00"));
        };
        s.f->endSectionButton->click();
        s.platform.whileBoxOpen = nullptr;
        QCOMPARE(s.platform.lastPrompt(), QStringLiteral("Are you sure you want to end the test section?"));
        QCOMPARE(s.platform.boxes.back().style, msgbox::YesNoQuestion | msgbox::DefaultNo);
        QVERIFY(s.f->isVisible());
        s.f->tick();
        QCOMPARE(s.record.secsleft, 1799 - 30);  // the time in the box counted
        s.platform.answers = {msgbox::Yes};
        s.f->endSectionButton->click();
        QVERIFY(s.onAnswerPage());
        QCOMPARE(s.record.qnum, 1);  // nothing answered
        QCOMPARE(s.record.running, 0);
    }

    void timeExpires()
    {
        Section s;
        s.answer(0);
        s.f->answerCircles[1]->click();  // chosen, not confirmed
        s.wait(1797.5);
        const FakePlatform::Box* expired = s.platform.box(QStringLiteral("Time has expired!"));
        QVERIFY(expired);
        QCOMPARE(expired->title, QStringLiteral("End of Test"));
        QVERIFY(s.onAnswerPage());
        QCOMPARE(s.record.qnum, 2);
        QCOMPARE(*s.record.yourans[2], 2);
        QVERIFY(!s.record.tminutes[2]);
        QVERIFY(!s.f->tickTimer.isActive());

        // The question on screen had the rest of the section: the history's time used and the
        // pace chart count it.
        const std::vector<Attempt> kept = s.screens.history()->attempts();
        QVERIFY(!kept.empty());
        QCOMPARE(kept.front().timeused, static_cast<int>(s.record.elapsed));
        QVERIFY2(kept.front().timeused >= 1797, qPrintable(QString::number(kept.front().timeused)));
        AnswerPageScreen* page = s.screens.answerPage();
        page->paceChartButton->click();
        QVERIFY2(page->paceChart->accessibleDescription().contains(
                     QStringLiteral("Question 2 was on screen, not answered, for 29:5")),
                 qPrintable(page->paceChart->accessibleDescription()));
    }

    void pauseAndHelpStopTheClock()
    {
        Section s;
        s.wait(100);
        // A 60 s pause.
        s.platform.whileBoxOpen = [&] {
            QCOMPARE(s.record.running, 0);
            QCOMPARE(widgets::face(s.f->pauseButton), widgets::color(widgets::lightYellow));
            s.platform.time += 60;
        };
        s.f->pauseButton->click();
        s.platform.whileBoxOpen = nullptr;
        QCOMPARE(s.platform.boxes.back().title, QStringLiteral("Pause"));
        QCOMPARE(widgets::face(s.f->pauseButton), widgets::color(widgets::lightGrey));
        QCOMPARE(s.record.secsleft, 1799 - 100);
        // 60 s of help.
        s.f->helpButton->click();
        QCOMPARE(s.f->helpButton->text(), QStringLiteral("Continue"));
        QVERIFY(s.f->helpBox->isVisible() && s.f->pauseNotice->isVisible());
        QVERIFY(
            widgets::text(s.f->helpBox).startsWith(QStringLiteral("GRE Instructions\r\n\r\nHOW TO ANSWER QUESTIONS")));
        s.f->nextQuestionButton->click();
        QCOMPARE(s.platform.lastPrompt(), QStringLiteral("Please enter a choice before pressing 'next question'"));
        s.platform.time += 60;
        s.f->helpButton->click();
        QCOMPARE(s.f->helpButton->text(), QStringLiteral("Help"));
        QVERIFY(!s.f->helpBox->isVisible() && !s.f->pauseNotice->isVisible());
        QCOMPARE(s.record.parabreak, crlf);
        QCOMPARE(s.record.secsleft, 1799 - 100);
    }

    // Pause and Help are two reasons for the clock to stand, in any nesting: the clock runs only
    // when neither holds, and no time spent in either counts. In a script, H clicks Help, ( clicks
    // Pause and runs what follows inside the pause box, ) presses its OK; 10 s pass before each.
    void pauseAndHelpNest_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("pause under help, help closed last") << "H()H";
        QTest::newRow("pause under help, help closed in the box") << "H(H)";
        QTest::newRow("help under pause, help closed last") << "(H)H";
        QTest::newRow("help under pause, help closed in the box") << "(HH)";
    }
    void pauseAndHelpNest()
    {
        QFETCH(QString, script);
        Section s;
        s.wait(10);
        int next = 0;
        bool inBox = false;
        std::function<void()> run = [&] {
            while (next < script.size()) {
                const QChar step = script[next++];
                s.platform.time += 10;
                if (step == QLatin1Char(')'))
                    return;
                if (step == QLatin1Char('H')) {
                    const bool opening = s.f->helpButton->text() == QStringLiteral("Help");
                    s.f->helpButton->click();
                    QCOMPARE(s.f->helpBox->isVisible(), opening);
                    QCOMPARE(s.f->helpButton->text(), opening ? QStringLiteral("Continue") : QStringLiteral("Help"));
                } else {
                    s.f->pauseButton->click();
                }
                // While either holds, the clock stands.
                if (inBox || s.f->helpBox->isVisible())
                    QCOMPARE(s.record.running, 0);
            }
        };
        s.platform.whileBoxOpen = [&] {
            inBox = true;
            run();
            inBox = false;
        };
        run();
        s.platform.whileBoxOpen = nullptr;
        QCOMPARE(s.record.running, 1);
        QVERIFY(!s.f->helpBox->isVisible() && !s.f->pauseNotice->isVisible());
        QCOMPARE(s.record.parabreak, crlf);
        s.f->tick();
        QCOMPARE(s.record.elapsed, 20.0);  // only the time before the first hold
        QVERIFY(s.f->tickTimer.isActive());
        // Help opens once, on one click, and closes on the next.
        s.f->helpButton->click();
        QVERIFY(s.f->helpBox->isVisible());
        s.f->helpButton->click();
        QVERIFY(!s.f->helpBox->isVisible());
        QCOMPARE(s.record.running, 1);
    }

    void hideTimeTwice()
    {
        Section s;
        s.f->hideTimeButton->click();
        QVERIFY(!s.f->timeLeftLabel->isVisible() && !s.f->paceLabel->isVisible());
        QCOMPARE(s.f->hideTimeButton->text(), QStringLiteral("show time"));
        s.f->hideTimeButton->click();
        QVERIFY(s.f->timeLeftLabel->isVisible() && s.f->paceLabel->isVisible());
        QCOMPARE(s.f->hideTimeButton->text(), QStringLiteral("hide time"));
    }

    void quitAndClosing()
    {
        Section s;
        s.platform.answers = {msgbox::No, msgbox::Yes};
        s.f->close();
        QCOMPARE(s.platform.lastPrompt(), QStringLiteral("Are you sure you want to quit?"));
        QCOMPARE(s.platform.boxes.back().title, QStringLiteral("Quit?"));
        QCOMPARE(s.platform.boxes.back().style, msgbox::YesNoQuestion | msgbox::DefaultNo);  // Enter says No
        QVERIFY(s.f->isVisible());
        QCOMPARE(s.platform.ended, 0);
        s.f->quitButton->click();
        QCOMPARE(s.platform.ended, 1);
        QCOMPARE(s.platform.boxes.size(), std::size_t(2));  // no farewell in this build
    }

    // Every stem and choice of the bank shows whole in its box, on a narrow and a wide screen,
    // without the student having to scroll a small box.
    // And at the factor that fits the test screen to the windows students have.
    void everyQuestionFitsItsBoxes_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QSize>("fittedTo");
        QTest::addColumn<int>("test");
        for (int test : {1, 2}) {
            const QByteArray t = " (test " + QByteArray::number(test) + ")";
            QTest::newRow("narrow, 640 pixels" + t) << 9600.0 << QSize() << test;
            QTest::newRow("wide" + t) << 19200.0 << QSize() << test;
            QTest::newRow("fitted to 800 x 600" + t) << 12000.0 << QSize(800, 600) << test;
            QTest::newRow("fitted to 1280 x 1024" + t) << 19200.0 << QSize(1280, 1024) << test;
            QTest::newRow("fitted to 1920 x 1080" + t) << 28800.0 << QSize(1920, 1080) << test;
            QTest::newRow("fitted to 3840 x 2160" + t) << 57600.0 << QSize(3840, 2160) << test;
        }
    }
    void everyQuestionFitsItsBoxes()
    {
        QFETCH(double, width);
        QFETCH(QSize, fittedTo);
        QFETCH(int, test);
        Section s(width, test);
        if (fittedTo.isValid()) {
            s.screens.zoom().choose(Zoom{});
            s.f->resize(fittedTo);
            QVERIFY(s.f->factor() > 1.2);
        }
        QStringList overflowing;
        for (int tier = 0; tier < 3; ++tier) {
            for (int q = 1; q <= 30; ++q) {
                const int index = tier * 30 + q;
                if (s.record.qtext[index].isEmpty())
                    continue;
                s.record.qnum = q;
                s.record.bankoffset = tier * 30;
                s.f->tick();
                QCoreApplication::processEvents();
                QPlainTextEdit* boxes[6] = {s.f->questionBox,    s.f->choiceBoxes[0], s.f->choiceBoxes[1],
                                            s.f->choiceBoxes[2], s.f->choiceBoxes[3], s.f->choiceBoxes[4]};
                for (QPlainTextEdit* box : boxes)
                    if (box->verticalScrollBar()->maximum() > 0)
                        overflowing << QStringLiteral("%1 at index %2").arg(box->objectName()).arg(index);
            }
        }
        QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing.join(QStringLiteral(", "))));
    }

    void passageKeepsItsScrollPosition()
    {
        Section s(9600);  // a narrow screen
        for (int q = 1; q < 8; ++q)
            s.answer(0);
        QVERIFY(s.f->passageBox->isVisible());
        QCOMPARE(widgets::text(s.f->passageBox), s.record.passage[8]);
        QCOMPARE(s.f->questionBox->geometry().left(), twips::toPx(4450));
        QScrollBar* bar = s.f->passageBox->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 2);  // the passage is laid out and scrolls
        const int scrolled = bar->maximum() / 2;
        bar->setValue(scrolled);
        s.wait(1);
        s.wait(1);
        QCOMPARE(bar->value(), scrolled);
        s.answer(0);
        QCOMPARE(bar->value(), scrolled);  // the same passage at position 9
    }
};

QTEST_MAIN(TestTestScreen)
#include "tst_testscreen.moc"
