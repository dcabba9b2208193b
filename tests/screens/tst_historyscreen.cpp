#include "history/attempttable.h"
#include "history/historystore.h"
#include "screens/historyscreen.h"
#include "screens/pacechartview.h"
#include "screens/pagerun.h"
#include "state/startup.h"
#include "state/testkinds.h"

#include <QChartView>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

class TestHistoryScreen : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString savePath() const { return dir_.filePath(QStringLiteral("data/savetestgre1v.dat")); }
    QString historyPath() const { return dir_.filePath(QStringLiteral("data/history.sqlite")); }

    // A run of the program with the sections already kept; Past Results pressed.
    static HistoryScreen* pastResults(Run& r)
    {
        r.screens.introduction()->pastResultsButton->click();
        return r.screens.historyScreen();
    }
    static QString cell(const HistoryScreen* h, int row, int column)
    {
        return h->attemptTable->model()->index(row, column).data().toString();
    }
    // Sits a section in a run of its own: its page's texts and its saved-test file's bytes.
    PageText sectionKept(QByteArray* saved = nullptr)
    {
        Run r(savePath());
        sitSection(r);
        r.page()->saveTestButton->click();
        QFile file(savePath());
        if (saved && file.open(QIODevice::ReadOnly))
            *saved = file.readAll();
        QFile::remove(savePath());
        return pageText(r.page());
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(historyPath() + suffix);
        QFile::remove(savePath());
    }

    // Past Results lists the finished sections newest first with the score their pages showed,
    // charts them, and Back (the button, Esc or closing the window) returns to the introduction.
    void listsFinishedSectionsAndGoesBack()
    {
        const PageText first = sectionKept();
        const PageText second = sectionKept();
        Run r(savePath());
        HistoryScreen* h = pastResults(r);
        QVERIFY(h && h->isVisible());
        QVERIFY(!r.screens.introduction()->isVisible());
        QCOMPARE(h->attemptTable->model()->rowCount(), 2);
        for (const PageText* page : {&second, &first}) {
            const int row = page == &second ? 0 : 1;
            const QString score = cell(h, row, AttemptTableModel::SectionScore);
            QVERIFY2(page->score.startsWith(QStringLiteral("SECTION SCORE:  %1\r\n").arg(score)),
                     qPrintable(page->score));
            // The five confirmed answers that are not marked wrong; the page also judges the
            // choice left on screen at question 6, the history does not.
            int confirmedRight = 0;
            for (int n = 0; n < 5; ++n)
                confirmedRight += page->cells[n].section(QLatin1Char('|'), 3, 3) != QLatin1String("#ff0000");
            QCOMPARE(cell(h, row, AttemptTableModel::Right), QStringLiteral("%1 of 5").arg(confirmedRight));
        }
        QVERIFY(h->summaryLabel->text().startsWith(QStringLiteral("2 attempts. Choose one")));
        QVERIFY(!h->summaryLabel->text().contains(historyPath()));  // the file's place is the README's
        QVERIFY(h->scoreChart->accessibleDescription().startsWith(QStringLiteral("2 attempts: the first scored")));
        QCOMPARE(h->scoreChart->chart()->series().size(), 1);
        QVERIFY(h->attemptTable->hasFocus() || !h->isActiveWindow());
        QVERIFY(h->openButton->isEnabled() && h->deleteButton->isEnabled() && h->exportButton->isEnabled());
        QCOMPARE(h->attemptTable->selectionModel()->selectedRows().value(0).row(), 0);  // the newest

        h->backButton->click();
        QVERIFY(!h->isVisible());
        QVERIFY(r.screens.introduction()->isVisible());
        pastResults(r);
        QTest::keyClick(h->attemptTable, Qt::Key_Escape);
        QVERIFY(!h->isVisible());
        pastResults(r);
        h->close();
        QVERIFY(!h->isVisible() && r.screens.introduction()->isVisible());
        QCOMPARE(r.platform.ended, 0);
    }

    // An opened attempt shows its page as it was; Save Test writes the same saved-test file;
    // Past Results on the page goes back to the list, and the introduction's choices stand again
    // after Back. Opening an attempt records nothing.
    void openedAttemptShowsItsPage()
    {
        QByteArray saved;
        const PageText kept = sectionKept(&saved);
        QVERIFY(!saved.isEmpty());
        Run r(savePath());
        r.screens.introduction()->doubleTimeOption->click();
        r.screens.introduction()->highOption->click();
        const auto pace = r.record.paceschedule;
        HistoryScreen* h = pastResults(r);
        QTest::keyClick(h->attemptTable, Qt::Key_Return);
        AnswerPageScreen* p = r.page();
        QVERIFY(p && p->isVisible());
        QVERIFY(!h->isVisible());
        QVERIFY(r.screens.attemptOpened());
        const PageText shown = pageText(p);
        QCOMPARE(shown.score, kept.score);
        QCOMPARE(shown.cells, kept.cells);
        QVERIFY(!p->timeAllowedLabel->isVisible());  // standard time, as it was sat
        p->showExplanation(2);
        QVERIFY(widgets::text(p->explanationBox).size() > 40);

        p->saveTestButton->click();
        QFile file(savePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
        QCOMPARE(r.screens.history()->count(), 1);

        QVERIFY(p->pastResultsButton->isVisible());
        p->pastResultsButton->click();
        QVERIFY(h->isVisible() && !p->isVisible());
        h->backButton->click();
        QVERIFY(!r.screens.attemptOpened());
        // As the introduction left it: High, double time, nothing answered.
        SharedRecord expected;
        startProgram(expected, BuildConfig{3, 1, 0, 1}, r.platform.screenWidth);
        expected.timepercent = 200;
        applySkillLevel(expected, SkillLevel::High);
        QCOMPARE(r.record.timepercent, 200);
        QCOMPARE(r.record.paceschedule, pace);
        QCOMPARE(r.record.paceschedule, expected.paceschedule);
        QCOMPARE(r.record.qnum, expected.qnum);
        QCOMPARE(r.record.ability, expected.ability);
        QCOMPARE(r.record.yourans[1], std::nullopt);
    }

    // Every section, review and opened attempt shows its own page on a fresh record, whatever was
    // shown before in the run: a section started after an opened attempt or another section
    // starts at question 1 on a fresh clock and its page shows its own answers; a review after
    // an opened attempt shows the saved test. Steps: "open N" (row N of Past Results), "section
    // LETTERS" (answered and confirmed in turn, then End Section), "review".
    void everyShowStartsFresh_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("opened, then a section") << QStringList{"open 1", "section BC"};
        QTest::newRow("opened, then a review") << QStringList{"open 0", "review"};
        QTest::newRow("a section after a section after an opened attempt")
            << QStringList{"open 1", "section AD", "section E", "open 0", "section CAB"};
        QTest::newRow("review, opened, review, section")
            << QStringList{"review", "open 1", "open 0", "review", "section DD"};
    }
    void everyShowStartsFresh()
    {
        QFETCH(QStringList, steps);
        QByteArray saved;
        std::vector<PageText> kept = {sectionKept(), sectionKept(&saved)};  // oldest first
        QFile file(savePath());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(saved) == saved.size());
        file.close();
        const PageText savedPage = kept.back();

        // What a section's first question shows in a run of its own.
        QStringList firstQuestion;
        {
            Run fresh(savePath());
            fresh.screens.introduction()->startButton->click();
            TestScreen* f = fresh.screens.testScreen();
            firstQuestion = {f->questionNumberLabel->text(), f->timeLeftLabel->text(), widgets::text(f->questionBox)};
            fresh.platform.answers = {msgbox::Yes};
            f->quitButton->click();  // left, not cut off: nothing to take up in the next run
        }

        Run r(savePath());
        const auto toIntroduction = [&] {
            if (r.page() && r.page()->isVisible()) {
                r.page()->hide();
                r.screens.showHistory();  // as an opened page's Past Results button does
            }
            if (r.screens.historyScreen() && r.screens.historyScreen()->isVisible())
                r.screens.historyScreen()->backButton->click();
            QVERIFY(r.screens.introduction()->isVisible());
        };
        for (const QString& step : steps) {
            const QString what = step.section(QLatin1Char(' '), 0, 0);
            const QString arg = step.section(QLatin1Char(' '), 1);
            if (what == QLatin1String("open")) {
                if (r.page() && r.page()->isVisible()) {
                    r.page()->hide();
                    r.screens.showHistory();
                } else if (!r.screens.historyScreen() || !r.screens.historyScreen()->isVisible()) {
                    toIntroduction();
                    r.screens.introduction()->pastResultsButton->click();
                }
                HistoryScreen* h = r.screens.historyScreen();
                const int row = arg.toInt();
                h->attemptTable->selectRow(row);
                h->openButton->click();
                // Rows are newest first: row N is the (N+1)th newest of what is kept.
                const PageText& expected = kept[kept.size() - 1 - row];
                QCOMPARE(pageText(r.page()).cells, expected.cells);
                QCOMPARE(pageText(r.page()).score, expected.score);
                QVERIFY(r.page()->pastResultsButton->isVisible());
            } else if (what == QLatin1String("review")) {
                toIntroduction();
                r.platform.answers = {msgbox::Yes};
                r.screens.introduction()->reviewPriorTestButton->click();
                QVERIFY(r.page()->isVisible());
                QCOMPARE(pageText(r.page()).cells, savedPage.cells);
                QCOMPARE(pageText(r.page()).score, savedPage.score);
                QVERIFY(!r.page()->pastResultsButton->isVisible());
            } else {
                toIntroduction();
                const int before = r.screens.history()->count();
                r.screens.introduction()->startButton->click();
                TestScreen* f = r.screens.testScreen();
                QVERIFY(f->isVisible());
                QCOMPARE((QStringList{f->questionNumberLabel->text(), f->timeLeftLabel->text(),
                                      widgets::text(f->questionBox)}),
                         firstQuestion);
                for (QChar letter : arg) {
                    r.platform.time += 20;
                    f->answerCircles[letter.unicode() - 'A']->click();
                    f->nextQuestionButton->click();
                    f->nextQuestionButton->click();
                }
                r.platform.answers = {msgbox::Yes};
                f->endSectionButton->click();
                QVERIFY(r.page()->isVisible() && !f->isVisible());
                QVERIFY(!r.page()->pastResultsButton->isVisible());
                const PageText page = pageText(r.page());
                for (int n = 1; n <= 30; ++n)
                    QCOMPARE(page.cells[n - 1].section(QLatin1Char('|'), 0, 0),
                             n <= arg.size() ? QString(arg[n - 1]) : QString());
                QVERIFY2(page.score.endsWith(QStringLiteral(" correct")), qPrintable(page.score));
                QCOMPARE(r.screens.history()->count(), before + 1);
                kept.push_back(page);
            }
        }
    }

    // The history counts confirmed answers only: a right answer chosen but not confirmed when
    // the section ended is no answer.
    void unconfirmedChoiceScoresNothing()
    {
        Run r(savePath());
        r.screens.introduction()->startButton->click();
        TestScreen* f = r.screens.testScreen();
        const int right = r.record.rightans[*r.record.askedindex[1]];
        f->answerCircles[right - 1]->click();
        r.platform.answers = {msgbox::Yes};
        f->endSectionButton->click();
        const std::vector<Attempt> all = r.screens.history()->attempts();
        QCOMPARE(all.size(), std::size_t(1));
        QCOMPARE(all.front().answered, 0);
        QCOMPARE(all.front().correct, 0);
    }

    // Back from an opened attempt, Past Results keeps the attempt chosen and the list where it
    // was, so Enter opens the same one again; the hint about the green buttons shows once a run.
    void pastResultsKeepsItsPlace()
    {
        for (int i = 0; i < 3; ++i)
            sectionKept();
        Run r(savePath());
        HistoryScreen* h = pastResults(r);
        h->attemptTable->selectRow(2);
        const qint64 chosen = h->model()->idAt(2);
        QTest::keyClick(h->attemptTable, Qt::Key_Return);
        r.page()->pastResultsButton->click();
        const QModelIndexList rows = h->attemptTable->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().row(), 2);
        QCOMPARE(h->model()->idAt(rows.front().row()), chosen);
        QCOMPARE(h->attemptTable->currentIndex().row(), 2);  // where Enter acts
        h->attemptTable->selectRow(0);
        h->openButton->click();
        const auto hints = std::count_if(r.platform.boxes.begin(), r.platform.boxes.end(),
                                         [](const FakePlatform::Box& b) { return b.title == QLatin1String("Explanations"); });
        QCOMPARE(hints, 1);
    }

    // Quit and closing the window on an opened attempt's page ask as on any answer page.
    void openedPageQuitsAsAnyPage()
    {
        sectionKept();
        Run r(savePath());
        pastResults(r)->openButton->click();
        AnswerPageScreen* p = r.page();
        QVERIFY(p->isVisible());
        r.platform.answers = {msgbox::No};
        p->close();
        QCOMPARE(r.platform.lastPrompt(), QStringLiteral("Are you sure you want to quit?"));
        QCOMPARE(r.platform.ended, 0);
        r.platform.answers = {msgbox::Yes};
        p->quitButton->click();
        QCOMPARE(r.platform.ended, 1);
    }

    // Delete asks first, with No as the default; the Delete key asks too.
    void deleteAsksFirst()
    {
        sectionKept();
        sectionKept();
        Run r(savePath());
        HistoryScreen* h = pastResults(r);
        const QString newest = cell(h, 0, AttemptTableModel::Finished);
        r.platform.answers = {msgbox::No};
        h->deleteButton->click();
        const FakePlatform::Box& asked = r.platform.boxes.back();
        QVERIFY2(asked.prompt.startsWith(QStringLiteral("Delete the attempt of %1 (section score ").arg(newest)),
                 qPrintable(asked.prompt));
        QCOMPARE(asked.style, msgbox::YesNoQuestion | msgbox::DefaultNo);
        QCOMPARE(h->attemptTable->model()->rowCount(), 2);
        r.platform.answers = {msgbox::Yes};
        QTest::keyClick(h->attemptTable, Qt::Key_Delete);
        QCOMPARE(h->attemptTable->model()->rowCount(), 1);
        QCOMPARE(r.screens.history()->count(), 1);
        QVERIFY(h->summaryLabel->text().startsWith(QStringLiteral("One attempt")));
        r.platform.answers = {msgbox::Yes};
        h->deleteButton->click();
        QCOMPARE(h->attemptTable->model()->rowCount(), 0);
        QVERIFY(!h->openButton->isEnabled() && !h->deleteButton->isEnabled() && !h->exportButton->isEnabled());
        QCOMPARE(h->scoreChart->accessibleDescription(), QStringLiteral("No attempts yet."));
    }

    // Export writes the CSV into the documents folder, on a thread of its own, and says where.
    void exportSaysWhere()
    {
        sectionKept();
        Run r(savePath());
        QTemporaryDir documents;
        r.platform.documents = documents.path();
        pastResults(r)->exportButton->click();
        QTRY_VERIFY(!r.platform.boxes.empty());
        const QString prompt = r.platform.lastPrompt();
        QVERIFY2(prompt.startsWith(
                     QStringLiteral("Every attempt was written to %1/GRE history ").arg(documents.path())),
                 qPrintable(prompt));
        QFile csv(prompt.mid(prompt.indexOf(documents.path())).chopped(1));
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csv.fileName()));
        QCOMPARE(csv.readAll().count("\r\nanswer,"), 5);
    }

    // An export that fails is said, and leaves no file behind.
    void failedExportIsSaid()
    {
        sectionKept();
        Run r(savePath());
        QTemporaryDir documents;
        r.platform.documents = documents.filePath(QStringLiteral("blocked/Documents"));
        QFile blocker(documents.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        pastResults(r)->exportButton->click();
        QTRY_VERIFY(!r.platform.boxes.empty());
        QVERIFY2(r.platform.lastPrompt().startsWith(QStringLiteral("The history could not be exported")),
                 qPrintable(r.platform.lastPrompt()));
        QCOMPARE(r.platform.boxes.back().title, QStringLiteral("Export to CSV"));
        QCOMPARE(QDir(documents.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("blocked")});
    }

    // A history that cannot be kept is said once, and Past Results says so without failing.
    void unavailableHistoryIsSaid()
    {
        QTemporaryDir blocked;
        QFile file(blocked.filePath(QStringLiteral("data")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FakePlatform platform;
        SharedRecord record;
        ScreenSet screens(record, platform, {3, 1, 0, 1});
        screens.historyPath = blocked.filePath(QStringLiteral("data/history.sqlite"));
        screens.start();
        screens.endSplash();
        screens.introduction()->pastResultsButton->click();
        HistoryScreen* h = screens.historyScreen();
        QCOMPARE(platform.boxes.size(), std::size_t(1));
        QVERIFY(h->isVisible());
        QVERIFY(h->summaryLabel->text().startsWith(QStringLiteral("Your history cannot be shown.")));
        QCOMPARE(h->attemptTable->model()->rowCount(), 0);
        QVERIFY(!h->exportButton->isEnabled() && !h->openButton->isEnabled());
        h->backButton->click();
        screens.introduction()->pastResultsButton->click();
        QCOMPARE(platform.boxes.size(), std::size_t(1));  // said once a run
    }
};

QTEST_MAIN(TestHistoryScreen)
#include "tst_historyscreen.moc"
