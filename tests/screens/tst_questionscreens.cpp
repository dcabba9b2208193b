// GRE Math and GRE Analytical questions as the test screen and the answer page show them: the
// comparison in two columns, the picture drawn at its size, the reading groups' headings; the
// page's score, figures and explanations of those sections.

#include "fakes/fakeplatform.h"
#include "results/explanations.h"
#include "screens/answerpagescreen.h"
#include "screens/questionview.h"
#include "screens/screenset.h"
#include "screens/kindruns.h"
#include "runner/layout.h"
#include "ui/figureview.h"
#include "ui/scaledscreen.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>

namespace {

// Where a designed place stands on the screen at factor f.
QRect placed(double l, double t, double w, double h, double f) { return widgets::scaledRect(twips::rect(l, t, w, h), f); }

QTextTable* tableOf(QTextEdit* box)
{
    for (QTextFrame* frame : box->document()->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    return nullptr;
}

QString cellText(QTextTable* table, int row, int col)
{
    const QTextTableCell cell = table->cellAt(row, col);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// What is wrong with the tables a box shows, or nothing: each row on one line, the first column
// flush left, every other column's cells ending at one x (flush right), columns apart, the heading
// row's cells underlined, and everything inside the box's width.
QString tableProblems(QPlainTextEdit* box)
{
    const qreal width = box->viewport()->width();
    int tables = 0;
    std::vector<qreal> ends;  // of each column in the current table
    qreal start = 0;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        if (!line.contains(QLatin1Char('\t'))) {
            ends.clear();
            continue;
        }
        const bool heading = ends.empty();
        tables += heading;
        box->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
        const QTextLayout* layout = block.layout();
        if (layout->lineCount() != 1)
            return QStringLiteral("\"%1\" takes %2 lines").arg(line).arg(layout->lineCount());
        const QTextLine row = layout->lineAt(0);
        const QStringList cells = line.split(QLatin1Char('\t'));
        int at = 0;
        qreal lastEnd = -1;
        for (int c = 0; c < cells.size(); ++c) {
            int from = at, to = at + int(cells[c].size());
            const qreal left = row.cursorToX(&from), right = row.cursorToX(&to);
            if (c == 0 && heading)
                start = left;
            if (c == 0 && std::abs(left - start) > 0.5)
                return QStringLiteral("\"%1\" does not start with the heading").arg(cells[c]);
            if (c > 0 && left <= lastEnd)
                return QStringLiteral("\"%1\" touches the column before it").arg(cells[c]);
            if (c > 0 && heading)
                ends.push_back(right);
            else if (c > 0 && (size_t(c) > ends.size() || std::abs(right - ends[c - 1]) > 0.5))
                return QStringLiteral("\"%1\" ends at %2, its heading at %3").arg(cells[c]).arg(right).arg(size_t(c) <= ends.size() ? ends[c - 1] : -1.0);
            if (right > width)
                return QStringLiteral("\"%1\" ends past the box's width").arg(cells[c]);
            if (heading && !cells[c].isEmpty()) {
                QTextCursor cursor(block);
                cursor.setPosition(block.position() + at + 1);
                if (!cursor.charFormat().fontUnderline())
                    return QStringLiteral("heading \"%1\" not underlined").arg(cells[c]);
            }
            lastEnd = right;
            at = to + 1;
        }
    }
    return tables ? QString() : QStringLiteral("no table");
}

}  // namespace

class TestQuestionScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(mathBank().error.isEmpty(), qPrintable(mathBank().error));
        QVERIFY2(analyticalBank().error.isEmpty(), qPrintable(analyticalBank().error));
    }

    // A comparison stands in the second question box over the question's place: the stem, and
    // Column A beside Column B with their quantities under their headings; four circles.
    void comparisonInTwoColumns_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("percent");
        QTest::newRow("8 easy, wide, 100 %") << 8 << 19200.0 << 100;
        QTest::newRow("16 medium, narrow, 100 %") << 44 << 9600.0 << 100;
        QTest::newRow("24 hard, wide, 200 %") << 80 << 19200.0 << 200;
        QTest::newRow("16 hard, narrow, 50 %") << 72 << 9600.0 << 50;
        QTest::newRow("8 hard, narrow, 400 %") << 64 << 9600.0 << 400;
    }
    void comparisonInTwoColumns()
    {
        QFETCH(int, index);
        QFETCH(double, twips);
        QFETCH(int, percent);
        QuestionScreen s(2, twips, percent);
        s.show(index);
        const BankEntry* e = entryAt(mathBank(), index);
        QVERIFY(e && !e->stem2.isEmpty());
        QTextEdit* box = s.view->secondQuestionBox;
        QVERIFY(box->isVisible());
        QVERIFY(!s.view->questionBox->isVisible());  // beneath the second box
        QVERIFY(!s.view->answerCircles[4]->isVisible());
        const bool narrow = twips < 12000;
        QCOMPARE(box->geometry(), narrow ? placed(1100, 600, 7100, 2100, s.factor())
                                         : placed(1920, 600, 7695, 1815, s.factor()));
        QVERIFY(box->toPlainText().startsWith(e->stem));
        QTextTable* table = tableOf(box);
        QVERIFY(table);
        QCOMPARE(table->columns(), 2);
        const Comparison c = comparisonOf(e->stem2);
        QVERIFY(!c.columnA.isEmpty() && !c.columnB.isEmpty());
        QCOMPARE(cellText(table, 0, 0), QStringLiteral("Column A"));
        QCOMPARE(cellText(table, 0, 1), QStringLiteral("Column B"));
        QCOMPARE(cellText(table, 1, 0), c.columnA);
        QCOMPARE(cellText(table, 1, 1), c.columnB);
        // Side by side: B's heading to the right of A's on the same line, each quantity under
        // its heading, and every word inside the box without scrolling.
        const QRect a = box->cursorRect(table->cellAt(0, 0).firstCursorPosition());
        const QRect b = box->cursorRect(table->cellAt(0, 1).firstCursorPosition());
        const QRect qa = box->cursorRect(table->cellAt(1, 0).firstCursorPosition());
        const QRect qb = box->cursorRect(table->cellAt(1, 1).firstCursorPosition());
        QVERIFY(b.left() > a.left() + box->viewport()->width() / 4);
        QCOMPARE(b.top(), a.top());
        QVERIFY(qa.top() > a.top() && qb.top() > b.top());
        QVERIFY(qa.right() < box->viewport()->width() / 2 && qb.left() > box->viewport()->width() / 2);
        QVERIFY(box->document()->size().height() <= box->viewport()->height());
        QVERIFY(box->document()->idealWidth() <= box->viewport()->width());
        // A screen reader hears the comparison in words.
        QVERIFY(box->accessibleDescription().contains(c.columnA));
        QVERIFY(box->accessibleDescription().contains(c.columnB));
        // The next problem-solving question puts the question box and circle E back.
        s.show(index + 1);
        QVERIFY(!box->isVisible() && s.view->questionBox->isVisible() && s.view->answerCircles[4]->isVisible());
    }

    // A data table reads as printed: a heading row and columns that line up, at the zoom the
    // question was shown at and at the next one chosen.
    void tableInColumns_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("nextPercent");
        QTest::newRow("two columns, wide, 100 %") << 5 << 19200.0 << 100 << 400;
        QTest::newRow("four columns, narrow, 100 %") << 48 << 9600.0 << 100 << 250;
        QTest::newRow("three columns, narrow, 400 %") << 70 << 9600.0 << 400 << 50;
        QTest::newRow("three columns, wide, 50 %") << 76 << 19200.0 << 50 << 300;
    }
    void tableInColumns()
    {
        QFETCH(int, index);
        QFETCH(double, twips);
        QFETCH(int, percent);
        QFETCH(int, nextPercent);
        QuestionScreen s(2, twips, percent);
        s.show(index);
        QPlainTextEdit* box = s.view->questionBox;
        QVERIFY(widgets::text(box).contains(QLatin1Char('\t')));
        QString problem = tableProblems(box);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        s.zoom.choose(Zoom{false, nextPercent});
        problem = tableProblems(box);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The next question holds no table: no tab stops are left behind.
        s.show(index + 1);
        QVERIFY(box->document()->defaultTextOption().tabs().isEmpty());
    }

    // Question 9's picture is drawn from its SVG for the pixels it takes at each zoom, never a
    // bitmap enlarged; a screen reader hears its title and description.
    void pictureDrawnAtItsSize_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("percent");
        QTest::newRow("easy, wide, 100 %") << 9 << 19200.0 << 100;
        QTest::newRow("medium, narrow, 150 %") << 37 << 9600.0 << 150;
        QTest::newRow("hard, wide, 300 %") << 65 << 19200.0 << 300;
    }
    void pictureDrawnAtItsSize()
    {
        QFETCH(int, index);
        QFETCH(double, twips);
        QFETCH(int, percent);
        QuestionScreen s(2, twips, percent);
        s.show(index);
        widgets::FigureView* picture = s.view->figurePicture;
        QVERIFY(picture->isVisible() && picture->hasPicture());
        QCOMPARE(picture->geometry(), placed(3960, 360, 2295, 1215, s.factor()));
        const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), picture->size());
        QCOMPARE(shown, picture->render(picture->size()).convertToFormat(QImage::Format_RGB32));
        // Lines are drawn for these pixels: at another zoom, the same picture is drawn afresh.
        s.zoom.choose(Zoom{false, percent == 100 ? 250 : 100});
        const QImage again = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(again.size() != shown.size());
        QCOMPARE(again, picture->render(picture->size()).convertToFormat(QImage::Format_RGB32));
        QVERIFY(picture->accessibleDescription().startsWith(QStringLiteral("Rectangle ABCD")));
        QVERIFY(picture->accessibleDescription().contains(QStringLiteral("DE = 4")));
        // Position 2's figure is the rectangle surmounted by the semicircle: the rectangle lies
        // over the circle's lower half.
        s.show(index - 7);
        QVERIFY(!picture->isVisible());
        QVERIFY(s.view->rectangleFigure->isVisible() && s.view->circleFigure->isVisible());
        const QObjectList& stack = s.screen.canvas()->children();
        QVERIFY(stack.indexOf(s.view->rectangleFigure) > stack.indexOf(s.view->circleFigure));
    }

    // GRE Analytical: every group position shows its heading above the passage that serves the
    // whole group, on narrow and wide screens; other positions take the narrow places at both widths.
    void groupHeadingAbovePassage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("twips");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("passage");
        QTest::newRow("2, narrow") << 37 << 9600.0 << QStringLiteral("Questions 2 - 4") << 2;
        QTest::newRow("4, wide") << 39 << 19200.0 << QStringLiteral("Questions 2 - 4") << 2;
        QTest::newRow("12, wide, easy") << 12 << 19200.0 << QStringLiteral("Questions 12 - 15") << 12;
        QTest::newRow("15, narrow, hard") << 85 << 9600.0 << QStringLiteral("Questions 12 - 15") << 12;
        QTest::newRow("22, narrow") << 57 << 9600.0 << QStringLiteral("Questions 22 - 25") << 22;
        QTest::newRow("25, wide") << 60 << 19200.0 << QStringLiteral("Questions 22 - 25") << 22;
        QTest::newRow("32, wide, hard") << 102 << 19200.0 << QStringLiteral("Questions 32 - 34") << 32;
        QTest::newRow("34, narrow") << 69 << 9600.0 << QStringLiteral("Questions 32 - 34") << 32;
        QTest::newRow("1, wide: no group") << 36 << 19200.0 << QString() << 0;
        QTest::newRow("5, narrow: no group") << 40 << 9600.0 << QString() << 0;
        QTest::newRow("35, wide: no group") << 105 << 19200.0 << QString() << 0;
    }
    void groupHeadingAbovePassage()
    {
        QFETCH(int, index);
        QFETCH(double, twips);
        QFETCH(QString, heading);
        QFETCH(int, passage);
        QuestionScreen s(4, twips, 100);
        s.show(index);
        QPlainTextEdit* box = s.view->passageBox;
        QCOMPARE(box->isVisible(), passage != 0);
        if (passage) {
            QVERIFY(!s.record.passage[passage].isEmpty());
            QCOMPARE(widgets::text(box), heading + crlf2 + s.record.passage[passage]);
            QCOMPARE(box->document()->firstBlock().text(), heading);
            QCOMPARE(box->geometry(), placed(60, 600, 4335, 5325, 1));
            QCOMPARE(s.view->questionBox->geometry(), placed(4450, 450, 4900, 2300, 1));
        } else {
            QCOMPARE(s.view->questionBox->geometry(), placed(980, 450, 7485, 2235, 1));
            QCOMPARE(s.view->answerCircles[0]->geometry(), placed(980, 2900, 255, 255, 1));
            QCOMPARE(s.view->choiceBoxes[0]->geometry(), placed(1300, 2880, 8000, 600, 1));
        }
        QCOMPARE(widgets::text(s.view->questionBox), entryAt(analyticalBank(), index)->stem);
    }

    // GRE Math's page: 28 rows, the GRE Math percentile, the comparison's columns and four
    // choices in its explanation, the picture above question 9's explanation and the two shapes
    // above question 2's; both prints carry them.
    void mathAnswerPage()
    {
        PageRun r(2);
        AnswerPageScreen* p = r.page();
        QVERIFY(p && p->isVisible());
        QVERIFY(p->rows[28].explanationButton->isVisible() && !p->rows[29].explanationButton->isVisible());
        QVERIFY2(widgets::text(p->scoreBox).startsWith(QStringLiteral("SECTION SCORE:  540\r\nPercentile:  50%")),
                 qPrintable(widgets::text(p->scoreBox)));
        const QString comparison = r.explanation(8);
        QVERIFY(comparison.contains(r.record.qtext[36] + crlf + r.record.qtext2[36]));
        QVERIFY(comparison.contains(QStringLiteral("D) ")) && !comparison.contains(QStringLiteral("E) ")));
        r.explanation(9);
        QVERIFY(p->figurePicture->isVisible() && p->figurePicture->hasPicture());
        QVERIFY(!p->figurePicture->accessibleDescription().isEmpty());
        QCOMPARE(p->explanationBox->y(), placed(4440, 1740, 5415, 5115, p->factor()).y());
        QVERIFY(p->explanationBox->geometry().top() >= p->figurePicture->geometry().bottom());
        r.explanation(2);
        QVERIFY(!p->figurePicture->isVisible() && p->rectangleFigure->isVisible() && p->circleFigure->isVisible());
        r.explanation(9);
        p->printScreenButton->click();
        QVERIFY(!r.platform.printed.empty() && !r.platform.printed.back().picture.isNull());
        p->printAllButton->click();
        QVERIFY(r.platform.printed.back().job.text.contains(r.record.qtext2[36]));
        // Question 5's table, in its explanation and as a table on the printed sheet.
        r.explanation(5);
        const QString problem = tableProblems(p->explanationBox);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QTextDocument sheet;
        sheet.setHtml(r.platform.printed.back().job.html);
        QTextTable* sales = nullptr;
        for (QTextBlock b = sheet.begin(); b.isValid() && !sales; b = b.next())
            if (auto* t = qobject_cast<QTextTable*>(QTextCursor(b).currentTable()); t && cellText(t, 0, 0) == QStringLiteral("Quarter"))
                sales = t;
        QVERIFY(sales);
        QCOMPARE(sales->rows(), 5);
        QCOMPARE(sales->columns(), 2);
        QCOMPARE(cellText(sales, 4, 1), QStringLiteral("210"));
        QTextCursor heading = sales->cellAt(0, 1).firstCursorPosition();
        heading.movePosition(QTextCursor::NextCharacter);
        QVERIFY(heading.charFormat().fontUnderline());
    }

    // GRE Analytical's page: 35 rows, the first percentile column, a group's explanation with its
    // passage, the page printed, and the review sheet with each passage once before its group.
    void analyticalAnswerPage()
    {
        PageRun r(4);
        AnswerPageScreen* p = r.page();
        QVERIFY(p && p->isVisible());
        QVERIFY(p->rows[35].explanationButton->isVisible() && !p->rows[36].explanationButton->isVisible());
        QVERIFY2(widgets::text(p->scoreBox).startsWith(QStringLiteral("SECTION SCORE:  540\r\nPercentile:  64%")),
                 qPrintable(widgets::text(p->scoreBox)));
        for (int n : {3, 13, 24, 33})
            QVERIFY2(r.explanation(n).contains(r.record.passage[passageGroup(4, n)]), qPrintable(QString::number(n)));
        QVERIFY(!r.explanation(5).contains(r.record.passage[2]));
        QVERIFY(!p->figurePicture->isVisible());
        p->printScreenButton->click();
        QVERIFY(!r.platform.printed.empty() && !r.platform.printed.back().picture.isNull());
        p->printAllButton->click();
        const QString sheet = r.platform.printed.back().job.text;
        QCOMPARE(sheet.count(r.record.passage[32]), 1);
        QVERIFY(sheet.indexOf(r.record.passage[32]) < sheet.indexOf(QStringLiteral("Question 32")));
    }
};

QTEST_MAIN(TestQuestionScreens)
#include "tst_questionscreens.moc"
