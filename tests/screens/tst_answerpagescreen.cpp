/*
 * Drives the answer page that follows a section through its buttons: explanations and the help
 * toggle, the pace chart and breakdown in the text area, printing to the fake platform and to real
 * PDFs read back with poppler's command-line tools, saving and reviewing a test, the history
 * record, and the ways back to the introduction. Most tests sit a five-answer section with Run and
 * sitSection, on a FakePlatform whose clock, message-box answers and print results the test sets.
 * MathRun does the same for a ten-answer GRE Math section. init deletes the saved test so no test
 * sees another's file.
 */
#include "fakes/fakeplatform.h"
#include "history/historystore.h"
#include "results/answerpage.h"
#include "results/breakdown.h"
#include "results/explanations.h"
#include "results/pacechart.h"
#include "results/savedtest.h"
#include "screens/answerpagescreen.h"
#include "screens/breakdownview.h"
#include "screens/introductionscreen.h"
#include "screens/pacechartview.h"
#include "screens/pagerun.h"
#include "screens/practicescreen.h"
#include "screens/printscreen.h"
#include "screens/screenset.h"
#include "screens/testscreen.h"
#include "state/sharedrecord.h"
#include "ui/qtplatform.h"
#include "ui/qtprinting.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QLocale>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Runs a tool and returns what it printed.
QString run(const QString& program, const QStringList& arguments)
{
    // Waits at most 30 s. A tool that fails, cannot start or runs too long returns a note naming
    // it and its error output, so the checks that parse its output fail instead of the test
    // hanging.
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A GRE Math test 1 section of ten answers, on its answer page; fitted to a window of 1920 x 1080.
struct MathRun {
    // Holds the save and history files; QTemporaryDir removes them when the run is destroyed.
    QTemporaryDir dir;
    FakePlatform platform;
    SharedRecord record;
    ScreenSet screens{record, platform, {2, 1, 0, 1}};
    MathRun()
    {
        screens.savePath = dir.filePath(QStringLiteral("savetestgre1m.dat"));
        screens.historyPath = dir.filePath(QStringLiteral("history.sqlite"));
        screens.start();
        screens.endSplash();
        screens.introduction()->startButton->click();
        TestScreen* t = screens.testScreen();
        // Ten answers 50 s apart, each clicked and then Next pressed twice as sitSection does.
        // Their circles cycle through q % 3, which gives reviewSheetOnPaper both right and wrong
        // questions.
        for (int q = 1; q <= 10; ++q) {
            platform.time += 50;
            t->answerCircles[q % 3]->click();
            t->nextQuestionButton->click();
            t->nextQuestionButton->click();
        }
        // The next message box, End Section's confirmation, is answered Yes.
        platform.answers = {msgbox::Yes};
        t->endSectionButton->click();
        screens.zoom().choose(Zoom{});
        screens.answerPage()->resize(1920, 1080);
    }
};

// The pages of a PDF as text, one string a page.
QStringList pdfPages(const QString& pdf)
{
    // pdftotext ends each page with a form feed, so splitting on it gives one string a page.
    return run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
}

// pdfimages -list, a line an image: the page, the width and height in pixels and the resolution.
struct PdfImage {
    // Zero where a column is missing or not a number.
    int page = 0, width = 0, height = 0, ppi = 0;
};
std::vector<PdfImage> pdfImages(const QString& pdf)
{
    std::vector<PdfImage> images;
    const QStringList lines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(2)) {  // after a header of two lines
        const QStringList c = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Columns 0, 3, 4 and 12 are the page, width, height and x-ppi. value() gives an empty
        // string past the end, which reads as 0.
        images.push_back({c.value(0).toInt(), c.value(3).toInt(), c.value(4).toInt(), c.value(12).toInt()});
    }
    return images;
}

}  // namespace

class TestAnswerPageScreen : public QObject {
    Q_OBJECT
private:
    // The saved test lives in a data subfolder of a folder kept for the whole test case.
    QTemporaryDir dir_;
    QString savePath() const { return dir_.filePath(QStringLiteral("data/savetestgre1v.dat")); }

private Q_SLOTS:
    // Qt's standard locations point at test folders, so nothing the screens write lands in the
    // user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Each test starts with no saved test, whatever the one before it saved.
    void init() { QFile::remove(savePath()); }

    void pageAfterASection()
    {
        Run r(savePath());
        sitSection(r);
        AnswerPageScreen* p = r.page();
        QVERIFY(p && p->isVisible());
        QVERIFY(!r.screens.testScreen()->isVisible());
        // The note about the green buttons comes up as a message box once the page opens.
        const FakePlatform::Box* note =
            r.platform.box(QStringLiteral("Press the green buttons to view each question's explanation"));
        QVERIFY(note);
        QCOMPARE(note->title, QStringLiteral("Explanations"));
        QCOMPARE(p->windowTitle(), QStringLiteral("ANSWER PAGE: Click \"How to..\" for column explanations."));
        // Only the first 30 rows get explanation buttons; rows 31 to 41 have none.
        for (int n = 1; n <= 41; ++n)
            QCOMPARE(p->rows[n].explanationButton->isVisible(), n <= 30);
        // Question 1 took 30 + 40 × 1 = 70 s on the fake clock, shown as 1:10 with its ratio 1.4.
        QCOMPARE(p->rows[1].time->text(), QStringLiteral("1:10   1.4"));
        QCOMPARE(widgets::fore(p->rows[1].time), widgets::color(0x000000));  // 1.4 is not above 2
        QCOMPARE(p->rows[6].yourAnswer->text(), QStringLiteral("B"));        // clicked, not confirmed
        // Row 6 was clicked after the last confirmation, so it has an answer but no time.
        QCOMPARE(p->rows[6].time->text(), QStringLiteral(":0   "));
        // Past the answered rows the right answer is left blank.
        QCOMPARE(p->rows[7].rightAnswer->text(), QString());
        QVERIFY(widgets::text(p->scoreBox).startsWith(QStringLiteral("SECTION SCORE:  ")));
        QVERIFY(p->printTextAreaButton->isVisible() && p->printScreenButton->isVisible());
        QVERIFY(!p->downloadMoreButton->isVisible());
        QCOMPARE(p->quitButton->text(), QStringLiteral("Quit "));
        // A screen reader hears what the red answers and blue times say.
        int wrong = 0;
        // Colour is not the only sign. A row's description ends with ", wrong" exactly when its
        // answer is red, and its time's description carries the double-time note exactly when the
        // time is blue.
        for (int n = 1; n <= 30; ++n) {
            const bool red = widgets::fore(p->rows[n].yourAnswer) == widgets::color(0x000000FF);
            const bool blue = widgets::fore(p->rows[n].time) == widgets::color(0x00FF0000);
            wrong += red;
            QCOMPARE(p->rows[n].yourAnswer->accessibleDescription().endsWith(QStringLiteral(", wrong")), red);
            QCOMPARE(p->rows[n].time->accessibleDescription().endsWith(
                         QStringLiteral(", more than double the time allotted")),
                     blue);
        }
        // At least one red answer, so the loop checked the red case as well as the plain one.
        QVERIFY(wrong > 0);
    }

    void helpToggle()
    {
        Run r(savePath());
        sitSection(r);
        AnswerPageScreen* p = r.page();
        // The page opens with its help showing in the Load wording; after the help is cleared, the
        // toggle brings it back in the Button wording.
        QVERIFY(p->helpBox->isVisible());
        QCOMPARE(p->helpToggleButton->text(), QStringLiteral("Clear Help"));
        QCOMPARE(widgets::face(p->helpToggleButton), widgets::color(widgets::lightYellow));
        QCOMPARE(widgets::text(p->helpBox), answerPageHelp(r.record, HelpVariant::Load));
        p->helpToggleButton->click();
        QVERIFY(!p->helpBox->isVisible());
        QCOMPARE(p->helpToggleButton->text(), QStringLiteral("How to use this page"));
        QCOMPARE(widgets::face(p->helpToggleButton), widgets::color(0x000000FF));  // red, not the designed colour
        p->helpToggleButton->click();
        QVERIFY(p->helpBox->isVisible());
        QCOMPARE(widgets::text(p->helpBox), answerPageHelp(r.record, HelpVariant::Button));
        QCOMPARE(widgets::face(p->helpToggleButton), widgets::color(widgets::lightYellow));

        // Every explanation button takes the help away, 19 and 20 too.
        for (int n : {19, 20}) {
            p->rows[n].explanationButton->click();
            QVERIFY(!p->helpBox->isVisible());
            QCOMPARE(p->helpToggleButton->text(), QStringLiteral("How to use this page"));
            QVERIFY(widgets::text(p->explanationBox)
                        .startsWith(QStringLiteral("Question %1 was never asked").arg(n)));
            p->helpToggleButton->click();
            QVERIFY(p->helpBox->isVisible());
        }
        // An explanation greys the toggle's face, where clearing the help turns it red.
        p->rows[12].explanationButton->click();
        QVERIFY(!p->helpBox->isVisible());
        QCOMPARE(widgets::face(p->helpToggleButton), widgets::color(widgets::lightGrey));
        QCOMPARE(p->helpToggleButton->text(), QStringLiteral("How to use this page"));
        QVERIFY(widgets::text(p->explanationBox).startsWith(QStringLiteral("Question 12 was never asked")));
        p->rows[3].explanationButton->click();
        QVERIFY(widgets::text(p->explanationBox).startsWith(QStringLiteral("Question # 3, your answer = ")));
        p->helpToggleButton->click();  // after an explanation, one press shows the help again
        QVERIFY(p->helpBox->isVisible());
    }

    void printing()
    {
        Run r(savePath());
        sitSection(r);
        AnswerPageScreen* p = r.page();
        // The help first, then an explanation: the whole text, as text.
        p->printTextAreaButton->click();
        PrintScreen* print = r.screens.printScreen();
        QVERIFY(print && print->isVisible());
        QCOMPARE(r.record.printtext, widgets::text(p->helpBox));
        // The print screen's button sits centred on a screen 19200 twips wide: (19200 − 1800) / 2
        // = 8700 twips, which is 580 px at 15 twips a pixel.
        QCOMPARE(print->printButton->mapTo(print, QPoint()).x(), qRound((19200 - 1800) / 2 / 15.0));
        print->printButton->click();
        QCOMPARE(r.platform.printed.size(), std::size_t(1));
        const PrintJob& text = r.platform.printed.back().job;
        QCOMPARE(text.text, widgets::text(p->helpBox));
        // A text job carries no widget, so it prints as text rather than as a picture.
        QVERIFY(!text.widget);
        QVERIFY(text.font.pointSizeF() >= 9);
        QVERIFY(!print->isVisible() && p->isVisible());
        // After printing, the button stays and the text box stays hidden, still holding the
        // printed text.
        QVERIFY(!print->printButton->isHidden() && print->printTextBox->isHidden());
        QCOMPARE(widgets::text(print->printTextBox), r.record.printtext);

        p->rows[5].explanationButton->click();
        p->printTextAreaButton->click();
        QCOMPARE(r.record.printtext, widgets::text(p->explanationBox));
        // Cancel prints nothing, so the count stays at one.
        print->cancelButton->click();  // cancel: nothing printed
        QCOMPARE(r.platform.printed.size(), std::size_t(1));
        QVERIFY(!print->isVisible());

        // The page itself: the answer page alone, as designed, drawn (not a picture of the screen).
        p->printScreenButton->click();
        QCOMPARE(r.platform.printed.size(), std::size_t(2));
        const FakePlatform::Printed& page = r.platform.printed.back();
        QCOMPARE(page.job.widget, p->canvas());
        // The area is the page's designed 10830 by 7500 twips, converted to pixels.
        QCOMPARE(page.job.area, QRect(0, 0, twips::toPx(10830), twips::toPx(7500)));
        int red = 0;  // the red of the wrong answers is in it
        for (int y = 0; y < page.picture.height(); ++y)
            for (int x = 0; x < page.picture.width(); ++x) {
                const QColor c = page.picture.pixelColor(x, y);
                // Counts strongly red pixels: red above 200, green and blue below 80.
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY(red > 0);

        // A failed print shows printError and leaves the page up.
        r.platform.printFails = true;
        p->printScreenButton->click();
        QCOMPARE(r.platform.lastPrompt(), r.platform.printError);
        QVERIFY(p->isVisible());
    }

    // Pace Chart shows the chart where the help was, says in words what it shows, goes away for an
    // explanation, and is what Print Text Area prints while it shows.
    void paceChart()
    {
        Run r(savePath());
        sitSection(r);
        AnswerPageScreen* p = r.page();
        QVERIFY(p->helpBox->isVisible() && !p->paceChart->isVisible());
        p->paceChartButton->click();
        QVERIFY(p->paceChart->isVisible() && !p->helpBox->isVisible());
        // Showing the chart clears the record's helpshown.
        QCOMPARE(r.record.helpshown, 0);
        QCOMPARE(p->paceChart->accessibleDescription(), paceSummary(paceSeries(r.record)));
        // Five answers were confirmed in sitSection; the sixth, only clicked, is not counted.
        QVERIFY(p->paceChart->accessibleDescription().startsWith(QStringLiteral("Pace chart of 5 answered questions")));
        QCOMPARE(widgets::face(p->paceChartButton), widgets::color(widgets::lightYellow));

        p->printTextAreaButton->click();
        r.screens.printScreen()->printButton->click();
        // While the chart shows, Print Text Area prints the chart widget as a picture, under a
        // header that names the section.
        QCOMPARE(r.platform.printed.back().job.widget, p->paceChart);
        QVERIFY(!r.platform.printed.back().picture.isNull());
        QVERIFY(r.platform.printed.back().job.header.startsWith(QStringLiteral("Section: GRE Verbal   Test: 1   Date: ")));

        // An explanation replaces the chart, and the next print is that explanation as text.
        p->rows[2].explanationButton->click();
        QVERIFY(!p->paceChart->isVisible());
        p->printTextAreaButton->click();
        r.screens.printScreen()->printButton->click();
        QCOMPARE(r.platform.printed.back().job.text, widgets::text(p->explanationBox));

        p->paceChartButton->click();
        QVERIFY(p->paceChart->isVisible());
        p->paceChartButton->click();  // and again puts it away
        QVERIFY(!p->paceChart->isVisible());
    }

    // The PDF a job becomes when there is no printer, read back with poppler's tools: a long text
    // is real text on numbered pages, whole to its last sentence; a page is one sharp picture.
    void realPdf()
    {
        QTemporaryDir out;
        Run r(savePath());
        sitSection(r);
        QString error;

        PrintJob text;
        text.name = QStringLiteral("Answer page text");
        const QString last = QStringLiteral("This is the last sentence of the text, on its last page.");
        // Twelve copies of the help run the text over more than one page. The sentence after them
        // shows whether the last page prints whole.
        for (int i = 0; i < 12; ++i)
            text.text += answerPageHelp(r.record, HelpVariant::Button) + crlf;
        text.text += last;
        text.font = QFont(widgets::fontFamily(QStringLiteral("Arial")));
        text.font.setPointSizeF(10);
        const QString textPdf = out.filePath(QStringLiteral("text.pdf"));
        QVERIFY2(QtPlatform::writePdf(text, textPdf, &error), qPrintable(error));
        const QString info = run(QStringLiteral("pdfinfo"), {textPdf});
        // Reads pdfinfo's Pages line; a missing tool or line reads as 0 and fails the check.
        const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QVERIFY2(pages > 1, qPrintable(info));
        // simplified() joins the lines the PDF breaks, so sentences can be matched whole.
        const QString words = run(QStringLiteral("pdftotext"), {textPdf, QStringLiteral("-")}).simplified();
        QVERIFY(words.contains(last));
        QVERIFY(words.contains(QStringLiteral("PRESS 'CLEAR HELP' to close this display")));

        PrintJob page;
        page.name = QStringLiteral("Answer page");
        page.widget = r.page()->canvas();
        page.area = QRect(0, 0, twips::toPx(10830), twips::toPx(7500));
        const QString pagePdf = out.filePath(QStringLiteral("page.pdf"));
        QVERIFY2(QtPlatform::writePdf(page, pagePdf, &error), qPrintable(error));
        // pdfimages -list: a header of two lines, then one line per image; x-ppi is column 13.
        const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pagePdf})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                       .mid(2);
        QCOMPARE(images.size(), 1);
        const QStringList columns = images.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The page's one picture must be at 300 ppi or more.
        QVERIFY2(columns.value(12).toInt() >= 300, qPrintable(images.first()));

        // A folder that does not exist makes writePdf fail with its "could not be saved as"
        // message.
        QVERIFY(!QtPlatform::writePdf(page, out.filePath(QStringLiteral("no/such/dir/page.pdf")), &error));
        QVERIFY(error.startsWith(QStringLiteral("The page could not be saved as ")));
    }

    // Breakdown shows the answers by type and difficulty where the pace chart shows, and the
    // two take turns; Print Text Area prints it as a table of text.
    void breakdownInTheTextArea()
    {
        Run r(savePath());
        sitSection(r);
        AnswerPageScreen* p = r.page();
        p->breakdownButton->click();
        QVERIFY(p->breakdown->isVisible() && !p->helpBox->isVisible());
        QCOMPARE(widgets::face(p->breakdownButton), widgets::color(widgets::lightYellow));
        const Breakdown b = breakdownOf(r.record);
        QCOMPARE(p->breakdown->accessibleDescription(), breakdownSummary(b));
        // The table holds the type lines, one extra row, and the tier lines.
        QCOMPARE(p->breakdown->table()->rowCount(), int(b.byType.size() + 1 + b.byTier.size()));
        QCOMPARE(p->breakdown->table()->item(0, 0)->text(), b.byType.front().name);
        p->paceChartButton->click();
        QVERIFY(p->paceChart->isVisible() && !p->breakdown->isVisible());
        // The chart and the breakdown share one place and take turns there; only the one showing
        // has the light yellow button.
        QCOMPARE(widgets::face(p->breakdownButton), widgets::color(widgets::lightGrey));
        p->breakdownButton->click();
        QVERIFY(!p->paceChart->isVisible() && p->breakdown->isVisible());
        p->printTextAreaButton->click();
        // Print Text Area takes the breakdown's text, not the help's.
        QCOMPARE(r.record.printtext, breakdownText(b));
        r.screens.printScreen()->printButton->click();
        QVERIFY(!r.platform.printed.back().job.widget);
        QCOMPARE(r.platform.printed.back().job.text, breakdownText(b));
        p->rows[1].explanationButton->click();
        QVERIFY(!p->breakdown->isVisible());
        p->breakdownButton->click();
        p->breakdownButton->click();  // and again puts it away
        QVERIFY(!p->breakdown->isVisible());
    }

    // Print All Explanations prints the review sheet as text, and says where it went or why not.
    void printAllExplanations()
    {
        Run r(savePath());
        sitSection(r);
        AnswerPageScreen* p = r.page();
        QVERIFY(p->printAllButton->isVisible());
        p->printAllButton->click();
        QCOMPARE(r.platform.printed.size(), std::size_t(1));
        const PrintJob& job = r.platform.printed.back().job;
        QCOMPARE(job.name, QStringLiteral("Review sheet"));
        QVERIFY(!job.widget);
        QCOMPARE(job.text, reviewSheet(r.record));
        // Questions 1 to 6 have answers (the sixth only clicked), and the sheet has nothing for
        // question 7.
        QVERIFY(job.text.contains(QStringLiteral("Question 6")) && !job.text.contains(QStringLiteral("Question 7")));
        r.platform.printFails = true;
        p->printAllButton->click();
        QCOMPARE(r.platform.lastPrompt(), r.platform.printError);
        // The failure box is titled after the button.
        QCOMPARE(r.platform.boxes.back().title, QStringLiteral("Print All Explanations"));
    }

    // The review sheet on paper, read back from its PDF: the heading (section, test, date, score,
    // percentile), each wrong answer marked at its question, and the figures of positions 2 and 9
    // on the pages of their questions, drawn at the printer's resolution.
    void reviewSheetOnPaper()
    {
        MathRun r;
        r.screens.answerPage()->printAllButton->click();
        QCOMPARE(r.platform.printed.size(), std::size_t(1));
        const PrintJob& job = r.platform.printed.back().job;
        QCOMPARE(job.text, reviewSheet(r.record));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("sheet.pdf"));
        QString error;
        QVERIFY2(QtPlatform::writePdf(job, pdf, &error), qPrintable(error));

        const QStringList pages = pdfPages(pdf);
        const QString first = pages.value(0).simplified();
        // buildAnswerPage works on a copy, so r.record stays as it was printed.
        SharedRecord scored = r.record;
        const AnswerPage page = buildAnswerPage(scored);
        // The score is page.shownScore and the percentile is looked up by sectscore. The date is
        // the fake wall time's local date in the current locale's long format.
        for (const QString& heading : {QStringLiteral("Section"), QStringLiteral("Test"), QStringLiteral("Date"),
                                       QStringLiteral("Score"), QStringLiteral("Percentile"),
                                       QStringLiteral("GRE Math"), QString::number(page.shownScore),
                                       QStringLiteral("%1%").arg(scored.percentile[scored.sectscore]),
                                       QLocale().toString(r.platform.wallTime.toLocalTime().date(), QLocale::LongFormat)})
            QVERIFY2(first.contains(heading), qPrintable(heading + QStringLiteral(" not in: ") + first.left(400)));

        // Each question's text, from its heading to the next.
        const QString all = pages.join(QLatin1Char(' ')).simplified();
        int wrong = 0;
        for (int n = 1; n <= 10; ++n) {
            // The trailing space keeps Question 1 from matching Question 10.
            const int from = all.indexOf(QStringLiteral("Question %1 ").arg(n));
            QVERIFY2(from >= 0, qPrintable(QString::number(n)));
            const QString heading = all.mid(from, 30);
            // A wrong answer's heading carries a multiplication sign and Wrong right after its
            // number.
            const bool marked = heading.startsWith(QStringLiteral("Question %1 \u00d7 Wrong").arg(n));
            QVERIFY2(marked == page.rows[n].wrong, qPrintable(heading));
            wrong += marked;
        }
        // Both marked and unmarked headings occur, so each case is checked.
        QVERIFY(wrong > 0 && wrong < 10);

        // The figures, on the pages of their questions, as sharp as the page's picture.
        const auto pageOf = [&](const QString& text) {
            for (int i = 0; i < pages.size(); ++i)
                if (pages[i].simplified().contains(text))
                    return i + 1;
            return 0;
        };
        const std::vector<PdfImage> images = pdfImages(pdf);
        // Two figures, one for question 2 and one for question 9, each on its own question's page
        // and at least 290 ppi.
        QCOMPARE(images.size(), std::size_t(2));
        QCOMPARE(images[0].page, pageOf(QStringLiteral("Question 2 ")));
        QCOMPARE(images[1].page, pageOf(QStringLiteral("Question 9 ")));
        for (const PdfImage& image : images)
            QVERIFY(image.ppi >= 290 && image.width > 300);
    }

    // Print Screen puts the page across the paper's width, under a line that says whose it is.
    void printScreenAcrossThePage()
    {
        MathRun r;
        r.screens.answerPage()->printScreenButton->click();
        const PrintJob& job = r.platform.printed.back().job;
        QVERIFY(job.header.startsWith(QStringLiteral("Section: GRE Math   Test: 1   Date: ")));
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("page.pdf"));
        QString error;
        QVERIFY2(QtPlatform::writePdf(job, pdf, &error), qPrintable(error));
        // The header line is the first text on the page.
        QVERIFY(pdfPages(pdf).value(0).simplified().startsWith(job.header.simplified()));
        const std::vector<PdfImage> images = pdfImages(pdf);
        QCOMPARE(images.size(), std::size_t(1));
        // Its width on paper, in points, against the page's.
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        const double pageWidth =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x")).match(info).captured(1).toDouble();
        // Width on paper in points is pixels × 72 / ppi: 2400 px at 300 ppi is 576 pt. It must
        // fill more than 80% of the page's width without running past it.
        const double drawn = images[0].width * 72.0 / images[0].ppi;
        QVERIFY2(drawn > 0.8 * pageWidth && drawn < pageWidth, qPrintable(QString::number(drawn)));
        QVERIFY(images[0].ppi >= 290);
    }

    // The breakdown prints as tables: every line a row of a table, its numbers in cells.
    void breakdownPrintsAsATable()
    {
        Run r(savePath());
        sitSection(r);
        AnswerPageScreen* p = r.page();
        p->breakdownButton->click();
        p->printTextAreaButton->click();
        r.screens.printScreen()->printButton->click();
        const PrintJob& job = r.platform.printed.back().job;
        const Breakdown b = breakdownOf(r.record);
        // The breakdown job carries HTML as well as text.
        QCOMPARE(job.html, breakdownHtml(b));
        QTextDocument document;
        document.setHtml(job.html);
        QList<QTextTable*> tables;
        for (QTextFrame* frame : document.rootFrame()->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(frame))
                tables << table;
        QCOMPARE(tables.size(), 2);
        // The first table has a header row plus one row per type line, in 5 columns. Row 1 is the
        // first type line: its name, asked count and percent.
        QCOMPARE(tables[0]->rows(), int(b.byType.size()) + 1);
        QCOMPARE(tables[0]->columns(), 5);
        const BreakdownLine& line = b.byType.front();
        QCOMPARE(tables[0]->cellAt(1, 0).firstCursorPosition().block().text(), line.name);
        QCOMPARE(tables[0]->cellAt(1, 1).firstCursorPosition().block().text(), QString::number(line.asked));
        QCOMPARE(tables[0]->cellAt(1, 3).firstCursorPosition().block().text(), QStringLiteral("%1%").arg(line.percent()));
        // Another print of the text area is text again.
        p->rows[1].explanationButton->click();
        p->printTextAreaButton->click();
        r.screens.printScreen()->printButton->click();
        // A text print carries no HTML, so the table does not come back with it.
        QVERIFY(r.platform.printed.back().job.html.isEmpty());
    }

    // A full disk: the PDF is not said to be saved, and no short file is left that looks saved.
    // Printing without a printer goes the same way, and never over an earlier print.
    void pdfOnAFullDisk()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a printer: a job would go to it, not to a PDF");
        QTemporaryDir out;
        Run r(savePath());
        sitSection(r);
        QtPlatform platform;
        // With no default printer, print writes its PDF into pdfFolder.
        platform.printing = &printWithQt;
        platform.pdfFolder = out.path();
        PrintJob page;
        page.name = QStringLiteral("Answer page");
        page.widget = r.page()->canvas();
        PrintJob text;
        text.name = QStringLiteral("Answer page text");
        text.text = answerPageHelp(r.record, HelpVariant::Button);

        // Two prints in one second: two files, neither over the other.
        QString first, second, error;
        // Both prints come within the same second, yet their file names must still differ.
        QVERIFY2(platform.print(text, &first, &error) && platform.print(text, &second, &error), qPrintable(error));
        QVERIFY(first != second && QFileInfo(first).size() > 0 && QFileInfo(second).size() > 0);
        // Removing both leaves the folder empty, so the last check sees only what the full-disk
        // prints leave.
        QVERIFY(QFile::remove(first) && QFile::remove(second));

        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        rlimit small = before;
        small.rlim_cur = 2000;  // every file stops after 2000 bytes
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        QString whereText, wherePage, textError, pageError;
        const bool textPrinted = platform.print(text, &whereText, &textError);
        const bool pagePrinted = platform.print(page, &wherePage, &pageError);
        // The limit and the handler are restored before any check, since a failed QVERIFY returns
        // at once and would leave them set for the tests after.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!textPrinted && !pagePrinted);
        for (const QString& error : {textError, pageError})
            QVERIFY2(error.startsWith(QStringLiteral("The page could not be saved as ")) &&
                         error.contains(out.path()),
                     qPrintable(error));
        // Neither failed print leaves a file, hidden or not.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void saveThenReviewShowsTheSamePage()
    {
        PageText before;
        {
            Run r(savePath());
            sitSection(r);
            AnswerPageScreen* p = r.page();
            p->saveTestButton->click();
            QCOMPARE(p->saveTestButton->text(), QStringLiteral("Test Saved"));
            QCOMPARE(widgets::face(p->saveTestButton), widgets::color(widgets::lightYellow));
            QCOMPARE(r.record.testsaved, 1);
            before = pageText(p);
        }
        Run again(savePath());
        again.platform.answers = {msgbox::Yes};
        again.screens.introduction()->reviewPriorTestButton->click();
        // The Yes answer goes to this warning box.
        QCOMPARE(again.platform.boxes[0].prompt,
                 QStringLiteral("Have you saved a test? Do not press 'yes' if you have not saved a test!"));
        QCOMPARE(again.platform.boxes[0].title, QStringLiteral("Continue?"));
        QVERIFY(again.page() && again.page()->isVisible());
        QVERIFY(!again.screens.introduction()->isVisible());
        const PageText after = pageText(again.page());
        // Every row's answers, times, colours and visibility match, and so does the score.
        QCOMPARE(after.cells, before.cells);
        QCOMPARE(after.score, before.score);

        // Saving the reviewed test writes the same file.
        QFile f(savePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        f.close();
        // Saving the reviewed test rewrites the file byte for byte.
        again.page()->saveTestButton->click();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
    }

    void reviewRefusals()
    {
        Run r(savePath());
        r.platform.answers = {msgbox::No};
        r.screens.introduction()->reviewPriorTestButton->click();
        // No keeps the introduction and asks nothing more.
        QCOMPARE(r.platform.boxes.size(), std::size_t(1));
        QVERIFY(r.screens.introduction()->isVisible() && !r.page());

        QVERIFY(QDir().mkpath(QFileInfo(savePath()).absolutePath()));
        QFile f(savePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A short line the loader refuses as damaged.
        f.write("36,30,31\r\n");
        f.close();
        const double abilityBefore = r.record.ability;
        r.platform.answers = {msgbox::Yes};
        r.screens.introduction()->reviewPriorTestButton->click();
        QVERIFY(r.platform.lastPrompt().contains(QStringLiteral("is damaged and cannot be shown")));
        QCOMPARE(r.platform.boxes.back().style, msgbox::OkInfo);
        QVERIFY(r.screens.introduction()->isVisible() && !r.page());
        // The refused file leaves the record's ability as it was.
        QCOMPARE(r.record.ability, abilityBefore);
    }

    void failedSaveKeepsThePage()
    {
        // The save path names a folder made just below, so writing a file there fails.
        Run r(dir_.filePath(QStringLiteral("blocked")));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("blocked")));  // a folder where the file should go
        sitSection(r);
        AnswerPageScreen* p = r.page();
        p->saveTestButton->click();
        QVERIFY(r.platform.lastPrompt().startsWith(QStringLiteral("The test could not be saved to ")));
        QVERIFY(r.platform.lastPrompt().contains(dir_.filePath(QStringLiteral("blocked"))));
        QCOMPARE(p->saveTestButton->text(), QStringLiteral("Save Test"));
        // The button keeps its Save Test label, and testsaved stays 0.
        QCOMPARE(r.record.testsaved, 0);
        QVERIFY(p->isVisible());
    }

    // A section that ends is in the history before its page shows, with the page's score; a
    // history that cannot be kept is said, and the page shows all the same.
    void endedSectionIsRecorded()
    {
        // Starts from an empty history, so the section below is its only attempt.
        QFile::remove(QFileInfo(savePath()).absoluteDir().filePath(QStringLiteral("history.sqlite")));
        Run r(savePath());
        r.platform.wallTime = QDateTime(QDate(2026, 12, 13), QTime(11, 30), Qt::UTC);
        sitSection(r);
        QVERIFY(r.page()->isVisible());
        const std::vector<Attempt> all = r.screens.history()->attempts(true);
        QCOMPARE(all.size(), std::size_t(1));
        QCOMPARE(all[0].finished, r.platform.wallTime);
        QCOMPARE(all[0].answered, 5);
        QCOMPARE(all[0].sectscore, r.record.sectscore);
        // The page's score is 200 + 10 × sectscore: a sectscore of 30 shows 500.
        QVERIFY(widgets::text(r.page()->scoreBox).startsWith(QStringLiteral("SECTION SCORE:  %1").arg(200 + 10 * all[0].sectscore)));

        QTemporaryDir blocked;
        // A plain file named data stands where the history's folder must be made, so the history
        // cannot be kept.
        QFile file(blocked.filePath(QStringLiteral("data")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Run unkept(savePath(), 19200, blocked.filePath(QStringLiteral("data/history.sqlite")));
        sitSection(unkept);
        QVERIFY(unkept.page()->isVisible());
        QVERIFY(unkept.platform.box(QStringLiteral("The history of your attempts cannot be kept: the folder %1 could "
                                                   "not be made. Your results still show, and Save Test still works.")
                                        .arg(blocked.filePath(QStringLiteral("data")))));
    }

    void quitAndClosing()
    {
        Run r(savePath());
        sitSection(r);
        AnswerPageScreen* p = r.page();
        r.platform.answers = {msgbox::No};
        // Closing the window asks the same question as Quit. No, the default, keeps the page.
        p->close();
        QCOMPARE(r.platform.lastPrompt(), QStringLiteral("Are you sure you want to quit?"));
        QCOMPARE(r.platform.boxes.back().style, msgbox::YesNoQuestion | msgbox::DefaultNo);
        QVERIFY(p->isVisible());
        QCOMPARE(r.platform.ended, 0);
        r.platform.answers = {msgbox::Yes};
        p->quitButton->click();
        QCOMPARE(r.platform.ended, 1);
        // Quitting ends the program without opening anything.
        QVERIFY(r.platform.opened.empty());
    }

    // Back to Introduction (or Esc) leaves the page of a section, of a reviewed saved test and of
    // an attempt opened from Past Results for the introduction, on a fresh record; the next
    // section starts from there. Practice opened from the page comes back to it on Esc.
    void backToIntroduction_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("escape");
        QTest::newRow("section, button") << "section" << false;
        QTest::newRow("section, Esc") << "section" << true;
        QTest::newRow("reviewed, Esc") << "reviewed" << true;
        QTest::newRow("opened, button") << "opened" << false;
    }
    void backToIntroduction()
    {
        QFETCH(QString, page);
        QFETCH(bool, escape);
        Run r(savePath());
        sitSection(r);
        // The reviewed case saves, goes back, and reviews the saved test. The opened case goes
        // back and opens the section's attempt from Past Results.
        if (page == QLatin1String("reviewed")) {
            r.page()->saveTestButton->click();
            r.page()->backButton->click();
            r.platform.answers = {msgbox::Yes};
            r.screens.introduction()->reviewPriorTestButton->click();
        } else if (page == QLatin1String("opened")) {
            r.page()->backButton->click();
            r.screens.introduction()->hide();
            r.screens.showHistory();
            QVERIFY(r.screens.openAttempt(r.screens.history()->attempts().at(0).id));
            QVERIFY(r.page()->pastResultsButton->isVisible());
        }
        AnswerPageScreen* p = r.page();
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->backButton->text(), QStringLiteral("Back to Introduction"));
        QVERIFY(p->backButton->isVisible());
        if (escape)
            QTest::keyClick(p, Qt::Key_Escape);
        else
            p->backButton->click();
        QVERIFY(!p->isVisible());
        QVERIFY(r.screens.introduction()->isVisible());
        // Leaving resets the record: no answer or stamp on question 1, no score, and no attempt
        // open.
        QVERIFY(!r.record.yourans[1] && !r.record.answerstamp[1]);
        QCOMPARE(r.record.sectscore, 0);
        QVERIFY(!r.screens.attemptOpened());
        r.screens.introduction()->startButton->click();
        QVERIFY(r.screens.testScreen()->isVisible());
        // The next section starts at question 1.
        QCOMPARE(r.record.qnum, 1);
    }

    void practiceComesBackToThePage()
    {
        Run r(savePath());
        sitSection(r);
        const PageText before = pageText(r.page());
        const int score = r.record.sectscore;
        r.page()->practiceButton->click();
        PracticeScreen* practice = r.screens.practiceScreen();
        QVERIFY(practice && practice->isVisible());
        QTest::keyClick(practice, Qt::Key_Escape);
        QVERIFY(!practice->isVisible());
        QVERIFY(r.page()->isVisible());
        QCOMPARE(r.record.sectscore, score);  // the page's record again: its buttons still work
        QCOMPARE(pageText(r.page()).cells, before.cells);
        r.page()->rows[2].explanationButton->click();
        // The explanation for row 2 quotes the start of the question asked there.
        QVERIFY(widgets::text(r.page()->explanationBox).contains(r.record.qtext[num(r.record.askedindex[2])].left(20)));
        // From the introduction, practice goes back there.
        r.page()->backButton->click();
        r.screens.introduction()->practiceButton->click();
        QTest::keyClick(r.screens.practiceScreen(), Qt::Key_Escape);
        QVERIFY(r.screens.introduction()->isVisible());
    }

    void narrowScreen()
    {
        // On a screen 10995 twips wide both boxes narrow to 5000 twips, which is 333 px at 15
        // twips a pixel.
        Run r(savePath(), 10995);
        sitSection(r);
        QCOMPARE(r.page()->explanationBox->width(), qRound(5000 / 15.0));
        QCOMPARE(r.page()->helpBox->width(), qRound(5000 / 15.0));
    }
};

// With widgets linked, QTEST_MAIN gives the QApplication the screens need.
QTEST_MAIN(TestAnswerPageScreen)
#include "tst_answerpagescreen.moc"
