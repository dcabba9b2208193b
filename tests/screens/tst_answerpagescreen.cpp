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
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Runs a tool and returns what it printed.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TestAnswerPageScreen : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString savePath() const { return dir_.filePath(QStringLiteral("data/savetestgre1v.dat")); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { QFile::remove(savePath()); }

    void pageAfterASection()
    {
        Run r(savePath());
        sitSection(r);
        AnswerPageScreen* p = r.page();
        QVERIFY(p && p->isVisible());
        QVERIFY(!r.screens.testScreen()->isVisible());
        const FakePlatform::Box* note =
            r.platform.box(QStringLiteral("Press the green buttons to view each question's explanation"));
        QVERIFY(note);
        QCOMPARE(note->title, QStringLiteral("Explanations"));
        QCOMPARE(p->windowTitle(), QStringLiteral("ANSWER PAGE: Click \"How to..\" for column explanations."));
        for (int n = 1; n <= 41; ++n)
            QCOMPARE(p->rows[n].explanationButton->isVisible(), n <= 30);
        QCOMPARE(p->rows[1].time->text(), QStringLiteral("1:10   1.4"));
        QCOMPARE(widgets::fore(p->rows[1].time), widgets::color(0x000000));  // 1.4 is not above 2
        QCOMPARE(p->rows[6].yourAnswer->text(), QStringLiteral("B"));        // clicked, not confirmed
        QCOMPARE(p->rows[6].time->text(), QStringLiteral(":0   "));
        QCOMPARE(p->rows[7].rightAnswer->text(), QString());
        QVERIFY(widgets::text(p->scoreBox).startsWith(QStringLiteral("SECTION SCORE:  ")));
        QVERIFY(p->printTextAreaButton->isVisible() && p->printScreenButton->isVisible());
        QVERIFY(!p->downloadMoreButton->isVisible());
        QCOMPARE(p->quitButton->text(), QStringLiteral("Quit "));
        // A screen reader hears what the red answers and blue times say.
        int wrong = 0;
        for (int n = 1; n <= 30; ++n) {
            const bool red = widgets::fore(p->rows[n].yourAnswer) == widgets::color(0x000000FF);
            const bool blue = widgets::fore(p->rows[n].time) == widgets::color(0x00FF0000);
            wrong += red;
            QCOMPARE(p->rows[n].yourAnswer->accessibleDescription().endsWith(QStringLiteral(", wrong")), red);
            QCOMPARE(p->rows[n].time->accessibleDescription().endsWith(
                         QStringLiteral(", more than double the time allotted")),
                     blue);
        }
        QVERIFY(wrong > 0);
    }

    void helpToggle()
    {
        Run r(savePath());
        sitSection(r);
        AnswerPageScreen* p = r.page();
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
        QCOMPARE(print->printButton->mapTo(print, QPoint()).x(), qRound((19200 - 1800) / 2 / 15.0));
        print->printButton->click();
        QCOMPARE(r.platform.printed.size(), std::size_t(1));
        const PrintJob& text = r.platform.printed.back().job;
        QCOMPARE(text.text, widgets::text(p->helpBox));
        QVERIFY(!text.widget);
        QVERIFY(text.font.pointSizeF() >= 9);
        QVERIFY(!print->isVisible() && p->isVisible());
        QVERIFY(!print->printButton->isHidden() && print->printTextBox->isHidden());
        QCOMPARE(widgets::text(print->printTextBox), r.record.printtext);

        p->rows[5].explanationButton->click();
        p->printTextAreaButton->click();
        QCOMPARE(r.record.printtext, widgets::text(p->explanationBox));
        print->cancelButton->click();  // cancel: nothing printed
        QCOMPARE(r.platform.printed.size(), std::size_t(1));
        QVERIFY(!print->isVisible());

        // The page itself: the answer page alone, as designed, drawn (not a picture of the screen).
        p->printScreenButton->click();
        QCOMPARE(r.platform.printed.size(), std::size_t(2));
        const FakePlatform::Printed& page = r.platform.printed.back();
        QCOMPARE(page.job.widget, p->canvas());
        QCOMPARE(page.job.area, QRect(0, 0, twips::toPx(10830), twips::toPx(7500)));
        int red = 0;  // the red of the wrong answers is in it
        for (int y = 0; y < page.picture.height(); ++y)
            for (int x = 0; x < page.picture.width(); ++x) {
                const QColor c = page.picture.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY(red > 0);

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
        QCOMPARE(r.record.helpshown, 0);
        QCOMPARE(p->paceChart->accessibleDescription(), paceSummary(paceSeries(r.record)));
        QVERIFY(p->paceChart->accessibleDescription().startsWith(QStringLiteral("Pace chart of 5 answered questions")));
        QCOMPARE(widgets::face(p->paceChartButton), widgets::color(widgets::lightYellow));

        p->printTextAreaButton->click();
        r.screens.printScreen()->printButton->click();
        QCOMPARE(r.platform.printed.back().job.widget, p->paceChart);
        QVERIFY(!r.platform.printed.back().picture.isNull());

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
        for (int i = 0; i < 12; ++i)
            text.text += answerPageHelp(r.record, HelpVariant::Button) + crlf;
        text.text += last;
        text.font = QFont(widgets::fontFamily(QStringLiteral("Arial")));
        text.font.setPointSizeF(10);
        const QString textPdf = out.filePath(QStringLiteral("text.pdf"));
        QVERIFY2(QtPlatform::writePdf(text, textPdf, &error), qPrintable(error));
        const QString info = run(QStringLiteral("pdfinfo"), {textPdf});
        const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QVERIFY2(pages > 1, qPrintable(info));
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
        QVERIFY2(columns.value(12).toInt() >= 300, qPrintable(images.first()));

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
        QCOMPARE(p->breakdown->table()->rowCount(), int(b.byType.size() + 1 + b.byTier.size()));
        QCOMPARE(p->breakdown->table()->item(0, 0)->text(), b.byType.front().name);
        p->paceChartButton->click();
        QVERIFY(p->paceChart->isVisible() && !p->breakdown->isVisible());
        QCOMPARE(widgets::face(p->breakdownButton), widgets::color(widgets::lightGrey));
        p->breakdownButton->click();
        QVERIFY(!p->paceChart->isVisible() && p->breakdown->isVisible());
        p->printTextAreaButton->click();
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
        QVERIFY(job.text.contains(QStringLiteral("Question 6")) && !job.text.contains(QStringLiteral("Question 7")));
        r.platform.printFails = true;
        p->printAllButton->click();
        QCOMPARE(r.platform.lastPrompt(), r.platform.printError);
        QCOMPARE(r.platform.boxes.back().title, QStringLiteral("Print All Explanations"));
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
        QVERIFY2(platform.print(text, &first, &error) && platform.print(text, &second, &error), qPrintable(error));
        QVERIFY(first != second && QFileInfo(first).size() > 0 && QFileInfo(second).size() > 0);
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
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!textPrinted && !pagePrinted);
        for (const QString& error : {textError, pageError})
            QVERIFY2(error.startsWith(QStringLiteral("The page could not be saved as ")) &&
                         error.contains(out.path()),
                     qPrintable(error));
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
        QCOMPARE(again.platform.boxes[0].prompt,
                 QStringLiteral("Have you saved a test? Do not press 'yes' if you have not saved a test!"));
        QCOMPARE(again.platform.boxes[0].title, QStringLiteral("Continue?"));
        QVERIFY(again.page() && again.page()->isVisible());
        QVERIFY(!again.screens.introduction()->isVisible());
        const PageText after = pageText(again.page());
        QCOMPARE(after.cells, before.cells);
        QCOMPARE(after.score, before.score);

        // Saving the reviewed test writes the same file.
        QFile f(savePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        f.close();
        again.page()->saveTestButton->click();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
    }

    void reviewRefusals()
    {
        Run r(savePath());
        r.platform.answers = {msgbox::No};
        r.screens.introduction()->reviewPriorTestButton->click();
        QCOMPARE(r.platform.boxes.size(), std::size_t(1));
        QVERIFY(r.screens.introduction()->isVisible() && !r.page());

        QVERIFY(QDir().mkpath(QFileInfo(savePath()).absolutePath()));
        QFile f(savePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("36,30,31\r\n");
        f.close();
        const double abilityBefore = r.record.ability;
        r.platform.answers = {msgbox::Yes};
        r.screens.introduction()->reviewPriorTestButton->click();
        QVERIFY(r.platform.lastPrompt().contains(QStringLiteral("is damaged and cannot be shown")));
        QCOMPARE(r.platform.boxes.back().style, msgbox::OkInfo);
        QVERIFY(r.screens.introduction()->isVisible() && !r.page());
        QCOMPARE(r.record.ability, abilityBefore);
    }

    void failedSaveKeepsThePage()
    {
        Run r(dir_.filePath(QStringLiteral("blocked")));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("blocked")));  // a folder where the file should go
        sitSection(r);
        AnswerPageScreen* p = r.page();
        p->saveTestButton->click();
        QVERIFY(r.platform.lastPrompt().startsWith(QStringLiteral("The test could not be saved to ")));
        QVERIFY(r.platform.lastPrompt().contains(dir_.filePath(QStringLiteral("blocked"))));
        QCOMPARE(p->saveTestButton->text(), QStringLiteral("Save Test"));
        QCOMPARE(r.record.testsaved, 0);
        QVERIFY(p->isVisible());
    }

    // A section that ends is in the history before its page shows, with the page's score; a
    // history that cannot be kept is said, and the page shows all the same.
    void endedSectionIsRecorded()
    {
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
        QVERIFY(widgets::text(r.page()->scoreBox).startsWith(QStringLiteral("SECTION SCORE:  %1").arg(200 + 10 * all[0].sectscore)));

        QTemporaryDir blocked;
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
        p->close();
        QCOMPARE(r.platform.lastPrompt(), QStringLiteral("Are you sure you want to quit?"));
        QCOMPARE(r.platform.boxes.back().style, msgbox::YesNoQuestion | msgbox::DefaultNo);
        QVERIFY(p->isVisible());
        QCOMPARE(r.platform.ended, 0);
        r.platform.answers = {msgbox::Yes};
        p->quitButton->click();
        QCOMPARE(r.platform.ended, 1);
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
        QVERIFY(!r.record.yourans[1] && !r.record.answerstamp[1]);
        QCOMPARE(r.record.sectscore, 0);
        QVERIFY(!r.screens.attemptOpened());
        r.screens.introduction()->startButton->click();
        QVERIFY(r.screens.testScreen()->isVisible());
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
        QVERIFY(widgets::text(r.page()->explanationBox).contains(r.record.qtext[num(r.record.askedindex[2])].left(20)));
        // From the introduction, practice goes back there.
        r.page()->backButton->click();
        r.screens.introduction()->practiceButton->click();
        QTest::keyClick(r.screens.practiceScreen(), Qt::Key_Escape);
        QVERIFY(r.screens.introduction()->isVisible());
    }

    void narrowScreen()
    {
        Run r(savePath(), 10995);
        sitSection(r);
        QCOMPARE(r.page()->explanationBox->width(), qRound(5000 / 15.0));
        QCOMPARE(r.page()->helpBox->width(), qRound(5000 / 15.0));
    }
};

QTEST_MAIN(TestAnswerPageScreen)
#include "tst_answerpagescreen.moc"
