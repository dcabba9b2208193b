// Full tests: the sequence as a state machine on the fake clock, the score report's figures, and
// whole sittings through the screens, with a kill in each section and in each break.

#include "fakes/fakeplatform.h"
#include "fulltest/fulltestsequence.h"
#include "fulltest/scorereport.h"
#include "history/historystore.h"
#include "history/journal.h"
#include "results/answerpage.h"
#include "results/breakdown.h"
#include "screens/answerpagescreen.h"
#include "screens/betweensectionsscreen.h"
#include "screens/historyscreen.h"
#include "screens/introductionscreen.h"
#include "screens/pagerun.h"
#include "screens/scorereportscreen.h"
#include "screens/screenset.h"
#include "screens/testchooserscreen.h"
#include "screens/testscreen.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"
#include "ui/widgets.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using Stage = FullTestSequence::Stage;

namespace {

struct Program : ProgramRun {
    using ProgramRun::ProgramRun;
    TestScreen* t() const { return test(); }
    // `count` answers of 40 s each, every other one B, the others C.
    void answer(int count)
    {
        answerQuestions(t(), platform, 0, count, 40, [](int q) { return q % 2 ? 2 : 1; });
    }
    void endSection()
    {
        platform.answers = {msgbox::Yes};
        t()->endSectionButton->click();
    }
    BetweenSectionsScreen* between() const { return screens.betweenScreen(); }
    ScoreReportScreen* report() const { return screens.reportScreen(); }
};

// A section of `kind`, test 1, at 150 % time: `answered` answers of a minute each from the medium
// tier, every answer of the kind's first question type wrong and every other right.
Attempt fixtureAttempt(int kind, int answered, const QDateTime& finished)
{
    SharedRecord m;
    startProgram(m, BuildConfig{kind, 1, 0, 1}, 19200);
    m.timepercent = 150;
    applySkillLevel(m, SkillLevel::Medium);
    loadbank(m);
    const int qcount = kindParams(kind).qcount;
    const QString weakest = typesOf(kind).first();
    for (int i = 1; i <= answered; ++i) {
        const int index = qcount + i;
        m.askedindex[i] = index;
        const bool wrong = questionType(kind, i, 1) == weakest;
        m.yourans[i] = wrong ? (m.rightans[index] % 5) + 1 : m.rightans[index];
        m.tminutes[i] = 1;
        m.tseconds[i] = 0;
        m.tpratio[i] = 1.0;
    }
    m.qnum = answered + 1;
    m.ability = 31;
    buildAnswerPage(m);
    Attempt a = attemptOf(m, finished);
    a.fulltest = QStringLiteral("fixture");
    return a;
}

}  // namespace

class TestFullTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    int run_ = 0;
    QString history() { return dir_.filePath(QStringLiteral("run%1/history.sqlite").arg(++run_)); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Through the three sections and both breaks: each break ends at Continue, or by itself ten
    // minutes after its section ended and not a moment before.
    void sequenceRunsThrough_data()
    {
        QTest::addColumn<double>("firstBreak");  // seconds waited before Continue; 600 or more: none
        QTest::addColumn<double>("secondBreak");
        QTest::newRow("Continue at once") << 0.0 << 0.0;
        QTest::newRow("both breaks run out") << 600.0 << 600.0;
        QTest::newRow("Continue at the last moment, then the break runs out") << 599.5 << 900.0;
    }
    void sequenceRunsThrough()
    {
        QFETCH(double, firstBreak);
        QFETCH(double, secondBreak);
        FakePlatform clock;
        FullTestSequence s(QStringLiteral("id"), 2, 0, 150, clock.utcNow());
        QCOMPARE(s.stage(), Stage::Intro);
        s.start();
        const double waits[] = {firstBreak, secondBreak};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(s.stage(), Stage::Section);
            QCOMPARE(s.section(), k);
            QCOMPARE(s.sectionKind(), (std::array{3, 2, 4})[k]);
            QCOMPARE(s.sectionsDone(), k);
            QVERIFY(!s.tick(clock.now() + 10000));  // a section has no break to run out
            clock.time += 1500;
            s.continuePressed();  // nothing between sections to continue from
            QCOMPARE(s.stage(), Stage::Section);
            s.sectionEnded(clock.now());
            if (k == 2)
                break;
            QCOMPARE(s.stage(), Stage::Break);
            QCOMPARE(s.section(), k + 1);
            QCOMPARE(s.breakLeft(clock.now()), 600.0);
            const double wait = waits[k];
            if (wait >= 600) {
                QVERIFY(!s.tick(clock.now() + 599.9));
                QCOMPARE(s.stage(), Stage::Break);
                clock.time += wait;
                QVERIFY(s.tick(clock.now()));
            } else {
                clock.time += wait;
                QVERIFY(!s.tick(clock.now()));
                QCOMPARE(s.breakLeft(clock.now()), 600.0 - wait);
                s.continuePressed();
            }
        }
        QCOMPARE(s.stage(), Stage::Report);
        QCOMPARE(s.sectionsDone(), 3);
        s.sectionEnded(clock.now());  // nothing runs: nothing ends
        QCOMPARE(s.sectionsDone(), 3);
    }

    // A kill anywhere: the kept state, read in a new run whose clock starts elsewhere, goes on
    // where it stopped (the break with the time it had left) and on to the report.
    void sequenceResumesAfterAKill_data()
    {
        QTest::addColumn<int>("sectionsEnded");
        QTest::addColumn<bool>("inBreak");
        QTest::newRow("in GRE Verbal") << 0 << false;
        QTest::newRow("in the first break") << 1 << true;
        QTest::newRow("in GRE Math") << 1 << false;
        QTest::newRow("in the second break") << 2 << true;
        QTest::newRow("in GRE Analytical") << 2 << false;
    }
    void sequenceResumesAfterAKill()
    {
        QFETCH(int, sectionsEnded);
        QFETCH(bool, inBreak);
        FakePlatform clock;
        FullTestSequence s(QStringLiteral("id"), 3, 2, 200, clock.utcNow());
        s.start();
        for (int k = 0; k < sectionsEnded; ++k) {
            clock.time += 100;
            s.sectionEnded(clock.now());
            if (k + 1 < sectionsEnded || !inBreak)
                s.continuePressed();
        }
        s.setSectionKey(inBreak ? QString() : QStringLiteral("section-key"));
        clock.time += 250;  // into the break, if there is one
        const FullTestState kept = s.state(clock.now());

        FakePlatform later;
        later.time = 7;
        QString error;
        std::optional<FullTestSequence> r = FullTestSequence::restore(kept, later.now(), &error);
        QVERIFY2(r, qPrintable(error));
        QCOMPARE(r->stage(), inBreak ? Stage::Break : Stage::Section);
        QCOMPARE(r->section(), sectionsEnded);
        QCOMPARE(r->sectionsDone(), sectionsEnded);
        QCOMPARE(r->testnumber(), 3);
        QCOMPARE(r->skilllevel(), 2);
        QCOMPARE(r->timepercent(), 200);
        QCOMPARE(r->id(), QStringLiteral("id"));
        QCOMPARE(r->sectionKey(), inBreak ? QString() : QStringLiteral("section-key"));
        QCOMPARE(r->breakLeft(later.now()), inBreak ? 350.0 : 0.0);
        if (inBreak) {
            QVERIFY(!r->tick(later.now() + 349));
            QVERIFY(r->tick(later.now() + 350));
        }
        while (r->stage() != Stage::Report) {
            r->sectionEnded(later.now());
            r->continuePressed();
        }
        QCOMPARE(r->sectionsDone(), 3);
    }

    // What no sequence leaves is refused, with the part named.
    void unsoundStatesAreRefused_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("no test 9") << 0 << 9;
        QTest::newRow("no stage 7") << 1 << 7;
        QTest::newRow("a section with another done before it") << 2 << 2;
        QTest::newRow("time allowed 120") << 3 << 120;
        QTest::newRow("a break of 11 minutes") << 4 << 660;
    }
    void unsoundStatesAreRefused()
    {
        QFETCH(int, field);
        QFETCH(int, value);
        FullTestSequence s(QStringLiteral("id"), 1, 1, 100, QDateTime::currentDateTimeUtc());
        s.start();
        FullTestState state = s.state(0);
        QString error;
        QVERIFY2(FullTestSequence::restore(state, 0, &error), qPrintable(error));
        int* fields[] = {&state.testnumber, &state.stage, &state.done, &state.timepercent};
        if (field < 4)
            *fields[field] = value;
        else
            state.breakLeft = value;
        QVERIFY(!FullTestSequence::restore(state, 0, &error));
        QVERIFY2(error.startsWith(QStringLiteral("The full test's ")), qPrintable(error));
    }

    // The introduction's line names the full test and the three sections' time in all.
    void introductionSaysHowLong_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("total");
        QTest::newRow("standard") << 100 << QStringLiteral("2 hours 15 minutes in all at standard time");
        QTest::newRow("time and a half") << 150 << QStringLiteral("3 hours 23 minutes in all at time and a half");
        QTest::newRow("double") << 200 << QStringLiteral("4 hours 30 minutes in all at double time");
    }
    void introductionSaysHowLong()
    {
        QFETCH(int, percent);
        QFETCH(QString, total);
        const QString text = fullTestIntroText(2, percent);
        QVERIFY2(text.startsWith(QStringLiteral("You have chosen Full GRE Test 2: ")), qPrintable(text));
        QVERIFY2(text.contains(total), qPrintable(text));
    }

    // The report's figures from three attempts, given in any order: each as its answer page shows
    // it, the time against the time allowed at 150 %, and the type whose answers were all wrong as
    // the weakest; an attempt of another test is not one of its sections.
    void reportFigures()
    {
        const QDateTime day(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC);
        std::vector<Attempt> attempts{fixtureAttempt(4, 12, day.addSecs(7200)), fixtureAttempt(3, 10, day),
                                      fixtureAttempt(2, 9, day.addSecs(3600))};
        Attempt otherTest = attempts[0];
        otherTest.testnumber = 2;
        attempts.insert(attempts.begin(), otherTest);
        for (std::size_t i = 0; i < attempts.size(); ++i)
            attempts[i].id = qint64(i) + 1;
        const ScoreReport r = scoreReportOf(1, 150, attempts);
        QCOMPARE(r.finished, day.addSecs(7200));
        const int answered[] = {10, 9, 12};
        for (int k = 0; k < 3; ++k) {
            const ReportSection& s = r.sections[k];
            const int kind = FullTestSequence::kinds[k];
            const Attempt& a = *std::find_if(attempts.begin() + 1, attempts.end(),
                                             [kind](const Attempt& x) { return x.testkind == kind; });
            QVERIFY(s.taken);
            QCOMPARE(s.testkind, kind);
            QCOMPARE(s.attemptId, a.id);
            QCOMPARE(s.score, shownScore(kind, a.sectscore));
            QVERIFY(s.score >= 200 && s.score <= 800);
            QCOMPARE(s.percentile, a.percentile);
            QCOMPARE(s.answered, answered[k]);
            int weak = 0;
            for (int i = 1; i <= answered[k]; ++i)
                weak += questionType(kind, i, 1) == typesOf(kind).first();
            QVERIFY(weak > 0);
            QCOMPARE(s.correct, answered[k] - weak);
            QCOMPARE(s.timeUsed, 60 * answered[k]);
            QCOMPARE(s.timeAllowed, sectionSeconds(kind, 150));
            QCOMPARE(s.weakestType, typesOf(kind).first());
            QCOMPARE(s.weakestRight, 0);
            QCOMPARE(s.weakestAsked, weak);
        }
        // A section the sitting never reached.
        const ScoreReport partial = scoreReportOf(1, 100, {attempts[2]});
        QVERIFY(partial.sections[0].taken && !partial.sections[1].taken && !partial.sections[2].taken);
        QCOMPARE(reportSectionText(partial.sections[1]), QStringLiteral("GRE Math: not taken"));
        QCOMPARE(timeAgainstText(605, 2700), QStringLiteral("10:05 of 45:00"));
    }

    // A whole sitting by the screens: chosen in the grid, the three sections in order at the
    // time allowed chosen, each ended early, a break run out and one left with Continue, the report,
    // each section's answer page from it and back, and the three attempts under one full test.
    void wholeSitting()
    {
        Program p(history(), 1000);
        p.start();
        IntroductionScreen* intro = p.screens.introduction();
        intro->changeTestButton->click();
        TestChooserScreen* grid = p.screens.chooser();
        for (QPushButton* b : grid->fullTestButtons)
            QVERIFY(b->isEnabled());  // every GRE section of tests 1 to 3 is carried
        grid->fullTestButtons[1]->click();
        QVERIFY(intro->isVisible());
        QCOMPARE(intro->titleLabel->text(), QStringLiteral("Full GRE Test 2"));
        intro->timeAndAHalfOption->click();
        QVERIFY(widgets::text(intro->introductionBox).contains(QStringLiteral("3 hours 23 minutes")));
        intro->startButton->click();
        const int kinds[] = {3, 2, 4};
        for (int k = 0; k < 3; ++k) {
            QVERIFY(p.t() && p.t()->isVisible());
            QCOMPARE(p.record.testkind, kinds[k]);
            QCOMPARE(p.record.testnumber, 2);
            QCOMPARE(p.record.timepercent, 150);
            p.answer(k + 2);
            p.endSection();
            QVERIFY(!p.screens.answerPage() || !p.screens.answerPage()->isVisible());
            if (k == 2)
                break;
            BetweenSectionsScreen* b = p.between();
            QVERIFY(b && b->isVisible());
            QCOMPARE(b->nextLabel->text(), k == 0 ? QStringLiteral("Next: GRE Math, 28 questions in 1 hour 8 minutes.")
                                                  : QStringLiteral("Next: GRE Analytical, 35 questions in 1 hour 30 minutes."));
            QCOMPARE(b->breakClockLabel->text(), QStringLiteral("Break: 10:00 left"));
            p.platform.time += 61.5;
            p.screens.fullTestTick();
            QCOMPARE(b->breakClockLabel->text(), QStringLiteral("Break: 8:59 left"));
            if (k == 0) {
                p.platform.time += 600;
                p.screens.fullTestTick();  // the break is over: the next section starts by itself
            } else {
                QTest::keyClick(b, Qt::Key_Return);
            }
            QVERIFY(!b->isVisible());
        }
        ScoreReportScreen* r = p.report();
        QVERIFY(r && r->isVisible());
        QCOMPARE(r->titleLabel->text(), QStringLiteral("SCORE REPORT"));
        QVERIFY(!p.screens.fullTest());

        // The history: three attempts of one full test, in order, and the full test's line.
        QString error;
        std::vector<Attempt> kept = p.screens.history()->attempts(false, &error);
        QCOMPARE(kept.size(), std::size_t(3));
        std::reverse(kept.begin(), kept.end());
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(kept[k].testkind, kinds[k]);
            QCOMPARE(kept[k].answered, k + 2);
            QCOMPARE(kept[k].timepercent, 150);
            QVERIFY(!kept[k].fulltest.isEmpty());
            QCOMPARE(kept[k].fulltest, kept[0].fulltest);
            QCOMPARE(r->rows[k].answered->text(), QStringLiteral("%1 of %2").arg(k + 2).arg(kindParams(kinds[k]).qcount));
        }
        const std::vector<FullTestRow> lines = p.screens.history()->fullTests(&error);
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].testnumber, 2);
        QCOMPARE(lines[0].attempts[1], kept[1].id);
        QVERIFY(p.screens.history()->unfinishedFullTests(&error).empty());

        // Each section's answer page, and back to the report by its button or Esc.
        for (int k = 0; k < 3; ++k) {
            r->rows[k].answerPageButton->click();
            AnswerPageScreen* page = p.screens.answerPage();
            QVERIFY(page && page->isVisible() && !r->isVisible());
            QCOMPARE(p.record.testkind, kinds[k]);
            QVERIFY(!page->pastResultsButton->isVisible());
            // Saved as the section alone saves: into its own test's file.
            const QString saved = p.screens.savePathFor(kinds[k], 2);
            QFile::remove(saved);
            page->saveTestButton->click();
            QVERIFY2(QFileInfo(saved).size() > 0, qPrintable(saved));
            QFile::remove(saved);
            if (k == 1)
                QTest::keyClick(page, Qt::Key_Escape);
            else
                page->backButton->click();
            QVERIFY(r->isVisible() && !page->isVisible());
        }
        // Printed as one document, headed as the review sheet is.
        r->printButton->click();
        QCOMPARE(p.platform.printJobs, QStringList{QStringLiteral("Score report")});
        const QString html = p.platform.printed.back().job.html;
        for (const char* part : {"SCORE REPORT", "Full GRE Test 2", "<th align='left'>Percentile</th>", "GRE Verbal",
                                 "GRE Math", "GRE Analytical"})
            QVERIFY2(html.contains(QLatin1String(part)), part);
        QTest::keyClick(r, Qt::Key_Escape);
        QVERIFY(intro->isVisible() && !r->isVisible());

        // Past Results: the full test as one line with the scores of its three sections (their
        // own lines as before), and Enter on it shows its report again.
        intro->hide();
        p.screens.showHistory();
        HistoryScreen* h = p.screens.historyScreen();
        QCOMPARE(h->attemptTable->model()->rowCount(), 3);
        QCOMPARE(h->fullTestTable->rowCount(), 1);
        QCOMPARE(h->fullTestTable->item(0, 0)->text(), QStringLiteral("Full GRE Test 2"));
        for (int k = 0; k < 3; ++k)
            QCOMPARE(h->fullTestTable->item(0, 3 + k)->text(), r->rows[k].score->text());
        h->fullTestTable->setFocus();
        h->fullTestTable->setCurrentCell(0, 0);
        QTest::keyClick(h->fullTestTable, Qt::Key_Return);
        QVERIFY(r->isVisible() && !h->isVisible());
        QCOMPARE(r->rows[1].answered->text(), QStringLiteral("3 of 28"));
    }

    // Killed anywhere in a sitting, the next start offers it where it stopped; Yes goes on there
    // (the section at its question, paused; the break with the time it had), and the sitting ends
    // in its report with three attempts of one full test, those done before the kill kept.
    void killedAndResumed_data()
    {
        QTest::addColumn<int>("sectionsEnded");
        QTest::addColumn<bool>("inBreak");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("in GRE Verbal") << 0 << false
                                       << QStringLiteral("Full GRE Test 1 was interrupted in GRE Verbal at question 4 "
                                                         "with 27 minutes 59 seconds left. Resume it?");
        QTest::newRow("in the first break") << 1 << true
                                            << QStringLiteral("Full GRE Test 1 was interrupted during the break "
                                                              "before GRE Math. Resume it?");
        QTest::newRow("in GRE Math") << 1 << false
                                     << QStringLiteral("Full GRE Test 1 was interrupted in GRE Math at question 4 with "
                                                       "42 minutes 59 seconds left. Resume it?");
        QTest::newRow("in the second break") << 2 << true
                                             << QStringLiteral("Full GRE Test 1 was interrupted during the break "
                                                               "before GRE Analytical. Resume it?");
        QTest::newRow("in GRE Analytical") << 2 << false
                                           << QStringLiteral("Full GRE Test 1 was interrupted in GRE Analytical at "
                                                             "question 4 with 57 minutes 59 seconds left. Resume it?");
    }
    void killedAndResumed()
    {
        QFETCH(int, sectionsEnded);
        QFETCH(bool, inBreak);
        QFETCH(QString, prompt);
        const QString h = history();
        {
            Program p(h, 1000);
            p.start();
            QVERIFY(p.screens.chooseFullTest(1));
            p.screens.introduction()->startButton->click();
            for (int k = 0; k < sectionsEnded; ++k) {
                p.answer(2);
                p.endSection();
                if (k + 1 < sectionsEnded || !inBreak)
                    p.between()->continueButton->click();
            }
            if (inBreak) {
                p.platform.time += 105;
                p.screens.fullTestTick();  // kept with 8:15 left
            } else {
                p.answer(3);
            }
        }  // killed: no Quit, no End Section

        Program again(h, 90000);
        again.platform.answers = {msgbox::Yes};
        again.platform.whileBoxOpen = [&] { again.platform.time += 30; };  // the student reads each box
        again.start();
        again.platform.whileBoxOpen = nullptr;
        QVERIFY(!again.platform.boxes.empty());
        QCOMPARE(again.platform.boxes[0].prompt, prompt);
        QVERIFY(!again.screens.introduction()->isVisible());
        if (inBreak) {
            QVERIFY(again.between()->isVisible());
            QCOMPARE(again.between()->breakClockLabel->text(), QStringLiteral("Break: 8:15 left"));
            again.between()->continueButton->click();
        } else {
            QVERIFY(again.t()->isVisible());
            QCOMPARE(again.record.qnum, 4);
            QCOMPARE(again.record.testkind, FullTestSequence::kinds[sectionsEnded]);
        }
        for (int k = sectionsEnded; k < 3; ++k) {
            QVERIFY(again.t() && again.t()->isVisible());
            again.answer(1);
            again.endSection();
            if (k < 2)
                again.between()->continueButton->click();
        }
        QVERIFY(again.report() && again.report()->isVisible());
        QString error;
        const std::vector<Attempt> kept = again.screens.history()->attempts(false, &error);
        QCOMPARE(kept.size(), std::size_t(3));
        for (const Attempt& a : kept) {
            QCOMPARE(a.fulltest, kept[0].fulltest);
            QCOMPARE(a.interrupted, 0);
            const int k = int(std::find(FullTestSequence::kinds.begin(), FullTestSequence::kinds.end(), a.testkind) -
                              FullTestSequence::kinds.begin());
            // Two answers before the kill, or three and one after it, or one after the kill.
            QCOMPARE(a.answered, k < sectionsEnded ? 2 : k == sectionsEnded && !inBreak ? 4 : 1);
        }
        // Nothing is offered again.
        Program third(h, 200000);
        third.start();
        QVERIFY(third.platform.boxes.empty());
    }

    // Declined, the sitting ends with the sections done and the interrupted one scored as a
    // section declined alone is: marked interrupted, in the report; the rest not taken.
    void declinedResumeEndsTheSitting()
    {
        const QString h = history();
        {
            Program p(h, 1000);
            p.start();
            QVERIFY(p.screens.chooseFullTest(1));
            p.screens.introduction()->startButton->click();
            p.answer(2);
            p.endSection();
            p.between()->continueButton->click();
            p.answer(3);
        }
        Program again(h, 5000);
        again.platform.answers = {msgbox::No};
        again.start();
        ScoreReportScreen* r = again.report();
        QVERIFY(r && r->isVisible());
        QVERIFY(r->rows[0].answerPageButton->isEnabled() && r->rows[1].answerPageButton->isEnabled());
        QVERIFY(!r->rows[2].answerPageButton->isEnabled());
        QCOMPARE(r->rows[2].score->text(), QStringLiteral("Not taken"));
        QCOMPARE(r->rows[1].answered->text(), QStringLiteral("3 of 28"));
        QString error;
        const std::vector<Attempt> kept = again.screens.history()->attempts(false, &error);
        QCOMPARE(kept.size(), std::size_t(2));
        QCOMPARE(kept[0].testkind, 2);
        QCOMPARE(kept[0].interrupted, 1);
        QCOMPARE(kept[0].fulltest, kept[1].fulltest);
        QVERIFY(again.screens.history()->unfinishedFullTests(&error).empty());
    }
};

QTEST_MAIN(TestFullTest)
#include "tst_fulltest.moc"
