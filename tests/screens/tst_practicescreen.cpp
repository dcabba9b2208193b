#include "bank/bank.h"
#include "history/historystore.h"
#include "practice/practice.h"
#include "results/answerpage.h"
#include "screens/breakdownview.h"
#include "screens/historyscreen.h"
#include "screens/pagerun.h"
#include "screens/practicescreen.h"
#include "screens/questionview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<int> indices(const std::vector<PracticeItem>& items)
{
    QList<int> out;
    for (const PracticeItem& i : items)
        out << i.index;
    return out;
}

// The bank indices of the confirmed answers of the section on the record that were wrong, in
// bank order.
QList<int> wrongIn(const SharedRecord& m)
{
    QList<int> wrong;
    for (int i = 1; i < m.qnum; ++i)
        if (m.yourans[i] != m.rightans[*m.askedindex[i]])
            wrong << *m.askedindex[i];
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

void onlyType(PracticeScreen* p, const QString& type)
{
    for (QCheckBox* box : p->typeBoxes)
        box->setChecked(box->text() == type);
}

}  // namespace

class TestPracticeScreen : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString savePath() const { return dir_.filePath(QStringLiteral("data/savetestgre1v.dat")); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(dir_.filePath(QStringLiteral("data/history.sqlite")) + suffix);
    }

    // A student with no history yet is offered every question of the test; the check boxes, the
    // scope and the count choose which and how many, and say so.
    void noHistoryOffersEveryQuestion()
    {
        Run r(savePath());
        r.screens.introduction()->practiceButton->click();
        PracticeScreen* p = r.screens.practiceScreen();
        QVERIFY(p && p->isVisible());
        QVERIFY(!r.screens.introduction()->isVisible());
        QCOMPARE(p->page(), PracticeScreen::Page::Choose);
        QVERIFY(p->allOption->isChecked());
        QVERIFY(p->allMatchingOption->isChecked());
        QVERIFY2(p->noteLabel->text().contains(QStringLiteral("not answered any question of this test yet")),
                 qPrintable(p->noteLabel->text()));
        const std::vector<PracticeItem> bank = bankItems(r.record);
        QCOMPARE(p->offered().size(), bank.size());
        QCOMPARE(p->matchLabel->text(),
                 QStringLiteral("%1 questions match your choice; all of them will be asked.").arg(bank.size()));
        QStringList boxes;
        for (const QCheckBox* box : p->typeBoxes)
            boxes << box->text();
        QCOMPARE(boxes, typesOf(3));

        onlyType(p, QStringLiteral("Antonyms"));
        QList<int> antonyms;
        for (const PracticeItem& i : bank)
            if (i.type == QLatin1String("Antonyms"))
                antonyms << i.index;
        QCOMPARE(indices(p->offered()), antonyms);
        // The difficulty boxes choose by each item's rated level: the hard antonyms alone.
        QList<int> hardAntonyms;
        for (const PracticeItem& i : bank)
            if (i.type == QLatin1String("Antonyms") && r.record.difficulty[i.index] >= 4)
                hardAntonyms << i.index;
        QVERIFY(!hardAntonyms.isEmpty() && hardAntonyms.size() < antonyms.size());
        for (QCheckBox* box : p->levelBoxes)
            box->setChecked(box->text() == QLatin1String("Hard"));
        QCOMPARE(indices(p->offered()), hardAntonyms);
        for (QCheckBox* box : p->levelBoxes)
            box->setChecked(true);
        QCOMPARE(indices(p->offered()), antonyms);
        p->fiveOption->click();
        QCOMPARE(indices(p->offered()), antonyms.mid(0, 5));
        QCOMPARE(p->matchLabel->text(),
                 QStringLiteral("%1 questions match your choice; 5 will be asked, those you have not answered for the "
                                "longest time first.")
                     .arg(antonyms.size()));
        p->neverAskedOption->click();
        QCOMPARE(indices(p->offered()), antonyms.mid(0, 5));
        p->missedOption->click();
        QVERIFY(p->offered().empty());
        QVERIFY(!p->startButton->isEnabled());
        QCOMPARE(p->matchLabel->text(),
                 QStringLiteral("No question matches your choice: you have not answered any yet."));
        for (QCheckBox* box : p->typeBoxes)
            box->setChecked(false);
        p->allOption->click();
        QVERIFY(!p->startButton->isEnabled());

        // Esc goes back to the introduction, on a fresh record.
        QTest::keyClick(p, Qt::Key_Escape);
        QVERIFY(!p->isVisible());
        QVERIFY(r.screens.introduction()->isVisible());
        QCOMPARE(r.platform.ended, 0);
    }

    // After a section, Practice (on its answer page, or on the introduction of a later run)
    // offers exactly the questions answered wrong in it.
    void missedQuestionsOfTheSection()
    {
        QList<int> wrong;
        {
            Run r(savePath());
            sitSection(r);
            wrong = wrongIn(r.record);
            QVERIFY(!wrong.isEmpty());
            QVERIFY(r.page()->practiceButton->isVisible());
            r.page()->practiceButton->click();
            PracticeScreen* p = r.screens.practiceScreen();
            QVERIFY(p->isVisible() && !r.page()->isVisible());
            QVERIFY(p->missedOption->isChecked());
            QCOMPARE(indices(p->offered()), wrong);
            QVERIFY(!p->noteLabel->text().contains(QStringLiteral("not answered")));
        }
        Run later(savePath());
        later.screens.introduction()->practiceButton->click();
        PracticeScreen* p = later.screens.practiceScreen();
        QVERIFY(p->missedOption->isChecked());
        QCOMPARE(indices(p->offered()), wrong);
    }

    // One question at a time in the test screen's layout: Check (or Enter) says at once whether it
    // was right, the right answer, the time against the pace's allotment and the explanation, and
    // keeps the answer in the history's practice table; Next (or Enter) goes on; the summary
    // counts the answers by type. What was right is no longer missed; no attempt is added.
    void checkExplainAndRecord()
    {
        QList<int> wrong;
        {
            Run r(savePath());
            sitSection(r);
            wrong = wrongIn(r.record);
        }
        QVERIFY(wrong.size() >= 2);
        Run r(savePath());
        r.screens.introduction()->practiceButton->click();
        PracticeScreen* p = r.screens.practiceScreen();
        QApplication::setActiveWindow(p);
        QTest::keyClick(p, Qt::Key_Return);  // Start Practice
        QCOMPARE(p->page(), PracticeScreen::Page::Ask);
        QCOMPARE(p->session().size(), int(wrong.size()));
        QuestionView* q = p->question;
        for (int n = 1; n <= int(wrong.size()); ++n) {
            const int index = wrong[n - 1];
            QCOMPARE(p->session().item().index, index);
            QCOMPARE(p->progressLabel->text(),
                     QStringLiteral("Practice %1 of %2: %3").arg(n).arg(wrong.size()).arg(p->session().item().type));
            // As the test screen would show it at its position.
            QuestionLayout loaded;
            SharedRecord scratch = r.record;
            loadTestScreen(scratch, loaded);
            const QuestionLayout s = itemLayout(r.record, loaded, index);
            QCOMPARE(widgets::text(q->questionBox), s.questionText);
            QCOMPARE(widgets::text(q->choiceBoxes[2]), s.answerTexts[2]);
            QCOMPARE(q->passageBox->isVisible(), s.passageVisible);
            QCOMPARE(widgets::designedPlace(q->questionBox),
                     QRectF(s.question.left, s.question.top, s.question.width, s.question.height));

            r.platform.time += 30 + n;
            const int right = r.record.rightans[index];
            // The first right, by its letter; the others wrong, by a digit.
            const int answer = n == 1 ? right : right % 5 + 1;
            QTest::keyClick(p, n == 1 ? Qt::Key(Qt::Key_A + answer - 1) : Qt::Key(Qt::Key_1 + answer - 1));
            QVERIFY(q->answerCircles[answer - 1]->isChecked());
            QVERIFY(!p->nextButton->isEnabled());
            QTest::keyClick(p, Qt::Key_Return);  // Check
            QVERIFY(p->session().checked());
            const PracticeResult& result = p->session().results().back();
            QCOMPARE(result.seconds, 30 + n);
            QCOMPARE(result.right(), n == 1);
            QCOMPARE(widgets::text(p->resultBox), checkedText(r.record, result));
            QVERIFY(widgets::text(p->resultBox).contains(r.record.explain[index]));
            QCOMPARE(widgets::fore(q->choiceBoxes[right - 1]), widgets::color(0x00008000));
            if (answer != right)
                QCOMPARE(widgets::fore(q->choiceBoxes[answer - 1]), widgets::color(0x000000C0));
            QVERIFY(!q->answerCircles[0]->isEnabled());  // checked: the answer stays
            QTest::keyClick(p, Qt::Key_C);
            QCOMPARE(p->session().results().back().yourans, answer);
            // Kept at once: a Quit now loses nothing.
            const std::vector<ItemMark> marks = r.screens.history()->itemMarks(3, 1);
            const auto mark =
                std::find_if(marks.begin(), marks.end(), [&](const ItemMark& m) { return m.index == index; });
            QVERIFY(mark != marks.end());
            QCOMPARE(mark->right, n == 1);
            QTest::keyClick(p, Qt::Key_Return);  // Next, or the summary after the last
        }
        QCOMPARE(p->page(), PracticeScreen::Page::Summary);
        QCOMPARE(p->summaryLabel->text(), practiceSummary(p->session().results()));
        QVERIFY(p->summaryLabel->text().startsWith(QStringLiteral("1 of %1 right.").arg(wrong.size())));
        QVERIFY(p->breakdown->isVisible());
        QCOMPARE(p->breakdown->accessibleDescription(), breakdownSummary(p->session().breakdown()));
        QCOMPARE(p->breakdown->table()->item(0, 0)->text(), p->session().breakdown().byType[0].name);
        QCOMPARE(p->breakdown->table()->item(0, 2)->text(), QString::number(p->session().breakdown().byType[0].right));
        QCOMPARE(r.screens.history()->count(), 1);        // the section only

        // Practise Again: the first is no longer missed.
        QTest::keyClick(p, Qt::Key_Return);
        QCOMPARE(p->page(), PracticeScreen::Page::Choose);
        QVERIFY(p->missedOption->isChecked());
        QCOMPARE(indices(p->offered()), wrong.mid(1));
    }

    // Check with no answer chosen beeps and says what to do; Quit goes back at any time; a
    // reading question has its passage beside it.
    void checkWithoutAnAnswerAndQuit()
    {
        Run r(savePath());
        r.screens.introduction()->practiceButton->click();
        PracticeScreen* p = r.screens.practiceScreen();
        onlyType(p, QStringLiteral("Reading comprehension"));
        p->fiveOption->click();
        p->startButton->click();
        QCOMPARE(p->session().size(), 5);
        QVERIFY(p->question->passageBox->isVisible());
        QVERIFY(widgets::text(p->question->passageBox)
                    .contains(r.record.passage[passageGroup(3, p->session().item().position)]));
        p->checkButton->click();
        QCOMPARE(r.platform.beeps, 1);
        QVERIFY(!p->session().checked());
        QVERIFY(widgets::text(p->resultBox).startsWith(QStringLiteral("Choose an answer first")));
        QVERIFY(r.platform.boxes.empty());
        p->question->answerCircles[1]->click();
        p->checkButton->click();
        QVERIFY(p->session().checked());
        const int checked = p->session().item().index;
        const bool right = r.record.rightans[checked] == 2;  // B was chosen
        p->quitButton->click();
        QVERIFY(!p->isVisible());
        QVERIFY(r.screens.introduction()->isVisible());
        const std::vector<ItemMark> marks = r.screens.history()->itemMarks(3, 1);
        QCOMPARE(marks.size(), std::size_t(1));
        QCOMPARE(marks[0].index, checked);
        QCOMPARE(marks[0].right, right);
        // Back again: the choice, not the question left.
        r.screens.introduction()->practiceButton->click();
        QCOMPARE(p->page(), PracticeScreen::Page::Choose);
        QVERIFY(!p->question->questionBox->isVisible());
        QVERIFY(!p->question->passageBox->isVisible());
    }

    // A held Enter checks the answer and does not go on as well: a second press counts only
    // after a release.
    void heldEnterChecksOnly()
    {
        Run r(savePath());
        r.screens.introduction()->practiceButton->click();
        PracticeScreen* p = r.screens.practiceScreen();
        p->startButton->click();
        QApplication::setActiveWindow(p);
        QTest::keyClick(p, Qt::Key_B);
        QTest::keyPress(p, Qt::Key_Return);
        QVERIFY(p->session().checked());
        QTest::keyPress(p, Qt::Key_Return);  // the key repeats, unmarked
        QCOMPARE(p->session().number(), 1);
        QTest::keyRelease(p, Qt::Key_Return);
        QTest::keyClick(p, Qt::Key_Return);
        QCOMPARE(p->session().number(), 2);
    }
};

QTEST_MAIN(TestPracticeScreen)
#include "tst_practicescreen.moc"
