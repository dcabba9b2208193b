#include "fakes/fakeplatform.h"
#include "history/historystore.h"
#include "history/journal.h"
#include "screens/answerpagescreen.h"
#include "screens/introductionscreen.h"
#include "screens/pagerun.h"
#include "screens/screenset.h"
#include "screens/testscreen.h"
#include "state/sharedrecord.h"

#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One run of the program on a history of the test's own.
struct Program {
    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens;
    Program(const QString& history, double time) : screens(record, platform, {3, 1, 0, 1})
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
    TestScreen* f() const { return screens.testScreen(); }
    // `count` answers of 37 s each, from question `from` on; every third one C, the others B.
    void answer(int from, int count)
    {
        for (int q = from; q < from + count; ++q) {
            platform.time += 37;
            f()->answerCircles[q % 3 == 0 ? 2 : 1]->click();
            f()->nextQuestionButton->click();
            f()->nextQuestionButton->click();
        }
    }
};

const QString resumePrompt = QStringLiteral("A section was interrupted at question 12 with 23 minutes 12 seconds left. "
                                            "Resume it?");

}  // namespace

class TestResume : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    int run_ = 0;
    // A history of its own for each test.
    QString history() { return dir_.filePath(QStringLiteral("run%1/history.sqlite").arg(++run_)); }

    // A section cut off right after its 11th answer, as a crash leaves it.
    static void cutOff(const QString& history)
    {
        Program p(history, 1000);
        p.start();
        p.screens.introduction()->startButton->click();
        p.answer(1, 11);
    }  // gone without a word: no Quit, no End Section

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A section is taken up in its own section and test: a GRE Math section cut off is not offered
    // by a run on GRE Verbal, and is offered, and resumed as GRE Math 1, once GRE Math 1 is chosen.
    void resumedInItsOwnSection()
    {
        const QString h = history();
        {
            Program p(h, 1000);
            p.start();
            QVERIFY(p.screens.chooseTest(2, 1));
            p.screens.introduction()->startButton->click();
            QCOMPARE(p.record.testkind, 2);
            p.answer(1, 11);
        }  // cut off
        Program p(h, 2000);
        p.platform.answers = {msgbox::Yes};
        p.start();
        QVERIFY(p.platform.boxes.empty());  // GRE Verbal 1's run: nothing of its own to take up
        QVERIFY(p.screens.introduction()->isVisible());
        QVERIFY(p.screens.chooseTest(2, 1));
        QVERIFY(!p.platform.boxes.empty());
        QVERIFY2(p.platform.boxes[0].prompt.startsWith(QStringLiteral("A section was interrupted at question 12 ")),
                 qPrintable(p.platform.boxes[0].prompt));
        QVERIFY(p.f() && p.f()->isVisible());
        QCOMPARE(p.record.testkind, 2);
        QCOMPARE(p.record.testnumber, 1);
        QCOMPARE(p.record.qnum, 12);
        QCOMPARE(p.record.qcount, 28);
    }

    // Taken up again at question 12, paused, with the answers, times and clock as they were; the
    // pause is not charged; it ends with the same page and history row as a section never cut off.
    void resumedEndsAsNeverInterrupted()
    {
        const QString uncut = history();
        Program whole(uncut, 1000);
        whole.start();
        whole.screens.introduction()->startButton->click();
        whole.answer(1, 30);
        QVERIFY(whole.screens.answerPage()->isVisible());

        const QString path = history();
        cutOff(path);
        Program again(path, 50000);
        again.platform.answers = {msgbox::Yes};
        again.platform.whileBoxOpen = [&] { again.platform.time += 100; };  // the student reads each box
        again.start();
        QCOMPARE(again.platform.boxes.size(), std::size_t(2));
        QCOMPARE(again.platform.boxes[0].prompt, resumePrompt);
        QCOMPARE(again.platform.boxes[0].style, msgbox::YesNoQuestion);  // Yes the default
        QCOMPARE(again.platform.boxes[1].title, QStringLiteral("Pause"));
        again.platform.whileBoxOpen = nullptr;
        TestScreen* f = again.f();
        QVERIFY(f && f->isVisible() && !again.screens.introduction()->isVisible());
        QCOMPARE(f->questionNumberLabel->text(), QStringLiteral("Question 12 of  30"));
        QCOMPARE(again.record.qnum, 12);
        QCOMPARE(again.record.yourans[11], whole.record.yourans[11]);
        QCOMPARE(again.record.tminutes[5], whole.record.tminutes[5]);
        f->tick();
        QCOMPARE(again.record.secsleft, 1799 - 11 * 37);  // neither box was charged
        again.answer(12, 19);
        AnswerPageScreen* page = again.screens.answerPage();
        QVERIFY(page && page->isVisible());
        QCOMPARE(pageText(page).cells, pageText(whole.screens.answerPage()).cells);
        QCOMPARE(pageText(page).score, pageText(whole.screens.answerPage()).score);
        const std::vector<Attempt> kept = again.screens.history()->attempts(true);
        const std::vector<Attempt> reference = whole.screens.history()->attempts(true);
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(kept[0].answered, 30);
        QCOMPARE(kept[0].timeused, reference[0].timeused);
        QCOMPARE(kept[0].sectscore, reference[0].sectscore);
        QCOMPARE(kept[0].interrupted, 0);
        QVERIFY(again.screens.history()->journals(3, 1, nullptr).empty());
    }

    // No: the section ends where it stood, scored on its confirmed answers, recorded (marked
    // interrupted), and its page shows. The next start offers nothing.
    void declinedIsScoredAndRecorded()
    {
        const QString path = history();
        cutOff(path);
        {
            Program again(path, 50000);
            again.platform.answers = {msgbox::No};
            again.start();
            QCOMPARE(again.platform.boxes[0].prompt, resumePrompt);
            AnswerPageScreen* page = again.screens.answerPage();
            QVERIFY(page && page->isVisible() && !again.screens.introduction()->isVisible());
            QCOMPARE(page->rows[11].yourAnswer->text(), QStringLiteral("B"));
            QVERIFY(page->rows[12].time->text().startsWith(QLatin1Char(':')));
            const std::vector<Attempt> kept = again.screens.history()->attempts();
            QCOMPARE(kept.size(), std::size_t(1));
            QCOMPARE(kept[0].answered, 11);
            QCOMPARE(kept[0].timeused, 11 * 37);
            QCOMPARE(kept[0].interrupted, 1);
        }
        Program third(path, 90000);
        third.start();
        QVERIFY(third.platform.boxes.empty());
        QVERIFY(third.screens.introduction()->isVisible());
    }

    // A section another copy of the program is running (it holds the section's lock) is not
    // offered; an unsound journal is said, set aside, and the program starts as usual.
    void notOfferedWhenNotOursOrUnsound()
    {
        const QString path = history();
        {
            Program running(path, 1000);
            running.start();
            running.screens.introduction()->startButton->click();
            running.answer(1, 3);
            Program second(path, 2000);
            second.start();
            QVERIFY(second.platform.boxes.empty());
            QVERIFY(second.screens.introduction()->isVisible());
            running.platform.answers = {msgbox::Yes};
            running.f()->quitButton->click();  // left: its journal goes
        }
        Program after(path, 3000);
        after.start();
        QVERIFY(after.platform.boxes.empty());

        const QString spoiled = history();
        cutOff(spoiled);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("spoil"));
            db.setDatabaseName(spoiled);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("UPDATE journal SET elapsed = 99999")));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("spoil"));
        Program damaged(spoiled, 5000);
        damaged.start();
        QCOMPARE(damaged.platform.boxes.size(), std::size_t(1));
        QVERIFY2(damaged.platform.boxes[0].prompt.startsWith(QStringLiteral(
                     "The interrupted section cannot be taken up again: its time is not one a section could have left.")),
                 qPrintable(damaged.platform.boxes[0].prompt));
        QVERIFY(damaged.screens.introduction()->isVisible());
        Program later(spoiled, 6000);
        later.start();
        QVERIFY(later.platform.boxes.empty());  // set aside, not offered again
    }
};

QTEST_MAIN(TestResume)
#include "tst_resume.moc"
