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

struct Program : ProgramRun {
    using ProgramRun::ProgramRun;
    TestScreen* f() const { return test(); }
    // `count` answers of 37 s each, from question `from` on; every third one C, the others B.
    void answer(int from, int count)
    {
        answerQuestions(f(), platform, from, count, 37, [](int q) { return q % 3 == 0 ? 2 : 1; });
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

    // Every run's clock starts at 0, as a monotonic clock does: a section cut off, taken up, cut
    // off again and taken up again goes on at the question it reached with the time it had left.
    void survivesTwoInterruptions()
    {
        const QString path = history();
        {
            Program first(path, 0);
            first.start();
            first.screens.introduction()->startButton->click();
            first.answer(1, 5);
        }  // cut off after 5 answers, 185 s
        {
            Program second(path, 0);
            second.platform.answers = {msgbox::Yes};
            second.start();
            QCOMPARE(second.platform.boxes[0].prompt,
                     QStringLiteral("A section was interrupted at question 6 with 26 minutes 54 seconds left. Resume it?"));
            QCOMPARE(second.record.qnum, 6);
            second.answer(6, 4);
        }  // cut off again after 9 answers, 333 s
        Program third(path, 0);
        third.platform.answers = {msgbox::Yes};
        third.start();
        QVERIFY(!third.platform.boxes.empty());
        QCOMPARE(third.platform.boxes[0].prompt,
                 QStringLiteral("A section was interrupted at question 10 with 24 minutes 26 seconds left. Resume it?"));
        QVERIFY(third.f() && third.f()->isVisible());
        QCOMPARE(third.record.qnum, 10);
        third.f()->tick();
        QCOMPARE(third.record.secsleft, 1799 - 9 * 37);
        third.answer(10, 21);
        const std::vector<Attempt> kept = third.screens.history()->attempts(true);
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(kept[0].answered, 30);
        QCOMPARE(kept[0].timeused, 30 * 37);
    }

    // No scores the section against the bank its questions came from: the right answers, the
    // count of right ones in the history, and Practice's missed questions are those of a section
    // never cut off.
    void declinedIsScoredAgainstItsBank()
    {
        const QString uncut = history();
        Program whole(uncut, 1000);
        whole.start();
        whole.screens.introduction()->startButton->click();
        whole.answer(1, 11);
        whole.platform.answers = {msgbox::Yes};
        whole.f()->endSectionButton->click();
        const std::vector<Attempt> reference = whole.screens.history()->attempts(true);
        QCOMPARE(reference.size(), std::size_t(1));
        QVERIFY(reference[0].correct > 0);

        const QString path = history();
        cutOff(path);
        Program again(path, 50000);
        again.platform.answers = {msgbox::No};
        again.start();
        const std::vector<Attempt> kept = again.screens.history()->attempts(true);
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(kept[0].correct, reference[0].correct);
        for (int i = 1; i <= 11; ++i)
            QCOMPARE(kept[0].answers[i].rightans, reference[0].answers[i].rightans);
        AnswerPageScreen* page = again.screens.answerPage();
        QCOMPARE(pageText(page).cells, pageText(whole.screens.answerPage()).cells);
    }

    // The last answer is kept before "You have finished all questions" shows: a program killed
    // while that box is open has recorded all 30.
    void recordedBeforeTheLastBox_data()
    {
        QTest::addColumn<bool>("timeRunsOut");
        QTest::newRow("last answer") << false;
        QTest::newRow("time expired") << true;
    }
    void recordedBeforeTheLastBox()
    {
        QFETCH(bool, timeRunsOut);
        const QString path = history();
        Program p(path, 0);
        p.start();
        p.screens.introduction()->startButton->click();
        std::optional<int> answeredAtBox;
        p.platform.whileBoxOpen = [&] {
            if (p.platform.boxes.back().title != QStringLiteral("End of Test"))
                return;
            // What a second copy of the program, started while the box is open, would find.
            HistoryStore other(path);
            const std::vector<Attempt> kept = other.attempts();
            answeredAtBox = kept.size() == 1 ? kept[0].answered : -1;
            QVERIFY(other.journals(3, 1, nullptr).empty());
        };
        if (timeRunsOut) {
            p.answer(1, 12);
            p.platform.time += 2000;
            p.f()->tick();
        } else {
            p.answer(1, 30);
        }
        QVERIFY(p.platform.box(timeRunsOut ? QStringLiteral("Time has expired!")
                                           : QStringLiteral("You have finished all questions")));
        QCOMPARE(answeredAtBox, std::optional<int>(timeRunsOut ? 12 : 30));
        p.platform.whileBoxOpen = nullptr;
        QCOMPARE(p.screens.history()->attempts().size(), std::size_t(1));  // recorded once
        QVERIFY(p.screens.answerPage() && p.screens.answerPage()->isVisible());
    }

    // An answer chosen and journalled but not confirmed shows on its circle when the section is
    // taken up again; the first Enter arms it, as it would have before the crash.
    void keptChoiceShows()
    {
        const QString path = history();
        {
            Program p(path, 0);
            p.start();
            p.screens.introduction()->startButton->click();
            p.answer(1, 4);
            p.platform.time += 10;
            p.f()->answerCircles[3]->click();  // D
            p.screens.journalSection();        // as the periodic write does
        }
        Program again(path, 0);
        again.platform.answers = {msgbox::Yes};
        again.start();
        QCOMPARE(again.record.qnum, 5);
        QCOMPARE(again.record.yourans[5], std::optional<int>(4));
        for (int c = 0; c < 5; ++c)
            QCOMPARE(again.f()->answerCircles[c]->isChecked(), c == 3);
        again.f()->nextQuestionButton->click();
        QCOMPARE(again.f()->nextQuestionButton->text(), QStringLiteral("Confirm"));
        again.f()->nextQuestionButton->click();
        QCOMPARE(again.record.qnum, 6);
        QCOMPARE(again.record.yourans[5], std::optional<int>(4));
    }

    // A section taken up with under two seconds left ends at its first tick: its page shows, and
    // no Pause box stands over it.
    void resumedWithNoTimeLeftEnds()
    {
        const QString path = history();
        {
            Program p(path, 0);
            p.start();
            p.screens.introduction()->startButton->click();
            p.answer(1, 3);
            p.platform.time = 1798.5;
            p.screens.journalSection();
        }
        Program again(path, 0);
        again.platform.answers = {msgbox::Yes};
        again.start();
        QVERIFY(again.screens.answerPage() && again.screens.answerPage()->isVisible());
        QVERIFY(again.platform.box(QStringLiteral("Time has expired!")));
        for (const FakePlatform::Box& b : again.platform.boxes)
            QVERIFY2(b.title != QStringLiteral("Pause"), qPrintable(b.prompt));
        QCOMPARE(again.screens.history()->attempts().size(), std::size_t(1));
    }

    // End Section while Help holds the clock records the time up to the hold, not up to the
    // last tick before it.
    void endedDuringHelpCountsToTheHold()
    {
        Program p(history(), 0);
        p.start();
        p.screens.introduction()->startButton->click();
        p.answer(1, 3);             // the last tick at 111 s
        p.platform.time += 20;      // reading the fourth question
        p.f()->helpButton->click(); // the clock stops at 131 s
        p.platform.time += 300;
        p.platform.answers = {msgbox::Yes};
        p.f()->endSectionButton->click();
        const std::vector<Attempt> kept = p.screens.history()->attempts();
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(kept[0].timeused, 131);
    }

    // A journal that cannot be set aside is not said to have been.
    void unsoundJournalThatCannotBeSetAside()
    {
        const QString path = history();
        cutOff(path);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stuck"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("UPDATE journal SET elapsed = 99999")));
            // A history that refuses the change, as a read-only one would.
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON journal "
                                          "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("stuck"));
        Program p(path, 5000);
        p.start();
        QCOMPARE(p.platform.boxes.size(), std::size_t(1));
        const QString said = p.platform.boxes[0].prompt;
        QVERIFY2(said.contains(QStringLiteral("could not be set aside")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("It was set aside")), qPrintable(said));
        QVERIFY(p.screens.introduction()->isVisible());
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
