/*
 * Tests the answer page shown after a section ends. Each slot builds a Run of the fake platform, a
 * record and the screen set, and sitSection drives form1 and form2 through five confirmed answers
 * and one unconfirmed choice to reach the page. The slots then check the page's layout, help
 * toggle, printing, save and review, refusals, quitting and narrow-screen sizing. init removes the
 * save file before every slot, so a save or review sees only what that slot wrote. Message-box
 * answers are set on the fake platform before the click that asks, and its recorded boxes, prints
 * and program ends are what the assertions read.
 */
#include "fakes/fakeplatform.h"
#include "results/answerpage.h"
#include "results/savedtest.h"
#include "screens/form1.h"
#include "screens/form2.h"
#include "screens/form3.h"
#include "screens/form4.h"
#include "screens/screens.h"
#include "state/module1.h"
#include "ui/qtplatform.h"
#include "ui/widgets.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Members are constructed in declaration order, so platform and record exist before screens takes
// them in its constructor's initialiser.
struct Run {
    FakePlatform platform;
    Module1 record;
    ScreenSet screens;
    // Widths are in twips and the tests convert them at 15 twips per pixel. screenWidth is set
    // before start() so start sees it; start() and endSplash() leave the run on form1, which
    // sitSection and reviewRefusals rely on.
    explicit Run(const QString& savePath, double screenTwips = 19200) : screens(record, platform, {3, 1, 0, 1})
    {
        platform.screenWidth = screenTwips;
        screens.savePath = savePath;
        screens.start();
        screens.endSplash();
    }
    Form3* page() const { return screens.form3(); }
};

// Sits a section of five answers, ended with End Section, and returns on the answer page.
void sitSection(Run& r)
{
    r.screens.form1()->Command4->click();
    Form2* f = r.screens.form2();
    for (int q = 1; q <= 5; ++q) {
        // Odd questions take 70 seconds and even ones 30. For example, question 1 adds 30 + 40 * 1
        // = 70, which row 1 of the page later shows as "1:10".
        r.platform.time += 30 + 40 * (q % 2);
        // q % 5 picks circles 1 to 4 for questions 1 to 4 and circles 0 for question 5; each
        // choice is followed by two Nextquestion presses.
        f->circles[q % 5]->click();
        f->Nextquestion->click();
        f->Nextquestion->click();
    }
    // The choice at question 6 gets no Nextquestion presses, so the page shows its letter without
    // a recorded time.
    f->circles[1]->click();  // on screen, not confirmed
    // Set before Command1 so the end-section confirmation is answered Yes.
    r.platform.answers = {msgbox::Yes};
    f->Command1->click();
}

struct PageText {
    QStringList cells;
    QString score;
};

// Each of rows 1 to 41 becomes one '|'-joined string: the answer, the right answer, the time text,
// the answer and time foreground colour names, and the answer's visibility. Equal snapshots from
// two runs mean the page looks the same.
PageText pageText(const Form3* p)
{
    PageText t;
    for (int n = 1; n <= 41; ++n) {
        const Form3::Row& r = p->rows[n];
        t.cells << r.ans->text() + QLatin1Char('|') + r.rans->text() + QLatin1Char('|') + r.sec->text() +
                       QLatin1Char('|') + vb::fore(r.ans).name() + QLatin1Char('|') + vb::fore(r.sec).name() +
                       QLatin1Char('|') + QString::number(r.ans->isVisible());
    }
    t.score = vb::text(p->Text1);
    return t;
}

}  // namespace

class TestForm3 : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString savePath() const { return dir_.filePath(QStringLiteral("data/savetestgre1v.dat")); }

private Q_SLOTS:
    // Test mode keeps QStandardPaths away from the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before every slot, so no slot sees a save file left by an earlier one.
    void init() { QFile::remove(savePath()); }

    void pageAfterASection()
    {
        Run r(savePath());
        sitSection(r);
        Form3* p = r.page();
        QVERIFY(p && p->isVisible());
        QVERIFY(!r.screens.form2()->isVisible());
        const FakePlatform::Box* note = r.platform.box(QStringLiteral("Press the green buttons to view each question's explanation"));
        QVERIFY(note);
        QCOMPARE(note->title, QStringLiteral("Explanations"));
        QCOMPARE(p->windowTitle(), QStringLiteral("ANSWER PAGE: Click \"How to..\" for column explanations."));
        // Explanation buttons show on rows 1 to 30 only; rows 31 to 41 keep theirs hidden.
        for (int n = 1; n <= 41; ++n)
            QCOMPARE(p->rows[n].exp->isVisible(), n <= 30);
        QCOMPARE(p->rows[1].sec->text(), QStringLiteral("1:10   1.4"));
        QCOMPARE(vb::fore(p->rows[1].sec), vb::color(0x000000));  // 1.4 is not above 2
        QCOMPARE(p->rows[6].ans->text(), QStringLiteral("B"));  // clicked, not confirmed
        QCOMPARE(p->rows[6].sec->text(), QStringLiteral(":0   "));
        QCOMPARE(p->rows[7].rans->text(), QString());
        QVERIFY(vb::text(p->Text1).startsWith(QStringLiteral("SECTION SCORE:  ")));
        QVERIFY(p->Command4->isVisible() && p->Command5->isVisible());
        QVERIFY(!p->getmore->isVisible());
        QCOMPARE(p->Command1->text(), QStringLiteral("Quit "));
    }

    void helpToggle()
    {
        Run r(savePath());
        sitSection(r);
        Form3* p = r.page();
        QVERIFY(p->Text2->isVisible());
        QCOMPARE(p->Command2->text(), QStringLiteral("Clear Help"));
        QCOMPARE(vb::face(p->Command2), vb::color(vb::lightYellow));
        QCOMPARE(vb::text(p->Text2), answerPageHelp(r.record, HelpVariant::Load));
        p->Command2->click();
        QVERIFY(!p->Text2->isVisible());
        QCOMPARE(p->Command2->text(), QStringLiteral("How to use this page"));
        QCOMPARE(vb::face(p->Command2), vb::color(0x000000FF));  // red, not the designed colour
        p->Command2->click();
        QVERIFY(p->Text2->isVisible());
        QCOMPARE(vb::text(p->Text2), answerPageHelp(r.record, HelpVariant::Button));
        QCOMPARE(vb::face(p->Command2), vb::color(vb::lightYellow));

        // Buttons 19 and 20 leave the help over the text area; the others take it away.
        p->rows[19].exp->click();
        QVERIFY(p->Text2->isVisible());
        QCOMPARE(p->Command2->text(), QStringLiteral("Clear Help"));
        QVERIFY(vb::text(p->expq).startsWith(QStringLiteral("Question # 19, your answer = ")));
        p->rows[12].exp->click();
        QVERIFY(!p->Text2->isVisible());
        QCOMPARE(vb::face(p->Command2), vb::color(vb::lightGrey));
        QCOMPARE(p->Command2->text(), QStringLiteral("How to use this page"));
        QVERIFY(vb::text(p->expq).startsWith(r.record.passage[12] + crlf + QStringLiteral("Question # 12, ")));
        p->Command2->click();  // after an explanation, one press shows the help again
        QVERIFY(p->Text2->isVisible());
    }

    void printing()
    {
        Run r(savePath());
        sitSection(r);
        Form3* p = r.page();
        // The help first, then an explanation.
        p->Command4->click();
        Form4* print = r.screens.form4();
        QVERIFY(print && print->isVisible());
        QCOMPARE(r.record.printtext, vb::text(p->Text2));
        // Expected x is (19200 − 1800) / 2 = 8700 twips, which is 580 pixels at 15 twips per
        // pixel.
        QCOMPARE(print->Command1->x(), qRound((19200 - 1800) / 2 / 15.0));
        print->Command1->click();
        QCOMPARE(r.platform.printed.size(), std::size_t(1));
        QVERIFY(!print->isVisible() && p->isVisible());
        // After printing, Text1 is hidden but still holds the printed text, which the next line
        // checks.
        QVERIFY(!print->Command1->isHidden() && print->Text1->isHidden());
        QCOMPARE(vb::text(print->Text1), r.record.printtext);

        p->rows[5].exp->click();
        p->Command4->click();
        QCOMPARE(r.record.printtext, vb::text(p->expq));
        print->Command2->click();  // cancel: nothing printed
        QCOMPARE(r.platform.printed.size(), std::size_t(1));
        QVERIFY(!print->isVisible());

        p->Command5->click();  // the page itself
        QCOMPARE(r.platform.printed.size(), std::size_t(2));
        // The printed image is in device pixels: the grabbed logical size scaled by the device
        // pixel ratio.
        QCOMPARE(r.platform.printed.back().size(), p->grab().size() * p->devicePixelRatio());

        // With printFails set, the fake print fails; the page shows the platform's print error and
        // stays open.
        r.platform.printFails = true;
        p->Command5->click();
        QCOMPARE(r.platform.lastPrompt(), r.platform.printError);
        QVERIFY(p->isVisible());
    }

    void realPdf()
    {
        // Calls the real PDF writer on a plain white 400×300 image, checks the file's header and a
        // plausible size, then a path under missing folders, which must fail with an error text.
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("page.pdf"));
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QString error;
        QVERIFY2(QtPlatform::writePdf(image, file, QStringLiteral("Answer page"), &error), qPrintable(error));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        QVERIFY(f.size() > 500);
        QVERIFY(!QtPlatform::writePdf(image, out.filePath(QStringLiteral("no/such/dir/page.pdf")), QString(), &error));
        QVERIFY(error.contains(QStringLiteral("could not be written")));
    }

    void saveThenReviewShowsTheSamePage()
    {
        PageText before;
        {
            Run r(savePath());
            sitSection(r);
            Form3* p = r.page();
            p->Command3->click();
            QCOMPARE(p->Command3->text(), QStringLiteral("Test Saved"));
            QCOMPARE(vb::face(p->Command3), vb::color(vb::lightYellow));
            QCOMPARE(r.record.testsaved, 1);
            before = pageText(p);
        }
        Run again(savePath());
        again.platform.answers = {msgbox::Yes};
        // form1's Command1 starts the review, and the scripted Yes answers its "Have you saved a
        // test?" question.
        again.screens.form1()->Command1->click();
        QCOMPARE(again.platform.boxes[0].prompt,
                 QStringLiteral("Have you saved a test? Do not press 'yes' if you have not saved a test!"));
        QCOMPARE(again.platform.boxes[0].title, QStringLiteral("Continue?"));
        QVERIFY(again.page() && again.page()->isVisible());
        QVERIFY(!again.screens.form1()->isVisible());
        const PageText after = pageText(again.page());
        QCOMPARE(after.cells, before.cells);
        QCOMPARE(after.score, before.score);

        // Saving the reviewed test writes the same file.
        QFile f(savePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        f.close();
        // Saving a reviewed test again must reproduce the file byte for byte.
        again.page()->Command3->click();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
    }

    void reviewRefusals()
    {
        Run r(savePath());
        // Answering No leaves a single box and creates no page at all, so page() returns null.
        r.platform.answers = {msgbox::No};
        r.screens.form1()->Command1->click();
        QCOMPARE(r.platform.boxes.size(), std::size_t(1));
        QVERIFY(r.screens.form1()->isVisible() && !r.page());

        QVERIFY(QDir().mkpath(QFileInfo(savePath()).absolutePath()));
        QFile f(savePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file holding only this short line is refused as damaged; the ability check after it
        // shows a refused review leaves the record unchanged.
        f.write("36,30,31\r\n");
        f.close();
        const double abilityBefore = r.record.ability;
        r.platform.answers = {msgbox::Yes};
        r.screens.form1()->Command1->click();
        QVERIFY(r.platform.lastPrompt().contains(QStringLiteral("is damaged and cannot be shown")));
        QCOMPARE(r.platform.boxes.back().style, msgbox::OkInfo);
        QVERIFY(r.screens.form1()->isVisible() && !r.page());
        QCOMPARE(r.record.ability, abilityBefore);
    }

    void failedSaveKeepsThePage()
    {
        // The Run takes the path before the folder exists; the folder is made before Command3 is
        // pressed, so the save meets a directory where its file should go.
        Run r(dir_.filePath(QStringLiteral("blocked")));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("blocked")));  // a folder where the file should go
        sitSection(r);
        Form3* p = r.page();
        p->Command3->click();
        QVERIFY(r.platform.lastPrompt().startsWith(QStringLiteral("The test could not be saved to ")));
        QVERIFY(r.platform.lastPrompt().contains(dir_.filePath(QStringLiteral("blocked"))));
        QCOMPARE(p->Command3->text(), QStringLiteral("Save Test"));
        // A failed save keeps the button text and testsaved at 0.
        QCOMPARE(r.record.testsaved, 0);
        QVERIFY(p->isVisible());
    }

    void quitAndClosing()
    {
        Run r(savePath());
        sitSection(r);
        Form3* p = r.page();
        r.platform.answers = {msgbox::No};
        // Closing the window asks the same question as Quit; No keeps the page up and the program
        // running.
        p->close();
        QCOMPARE(r.platform.lastPrompt(), QStringLiteral("Are you sure you want to quit?"));
        QVERIFY(p->isVisible());
        QCOMPARE(r.platform.ended, 0);
        r.platform.answers = {msgbox::Yes};
        p->Command1->click();
        QCOMPARE(r.platform.ended, 1);
        // Quitting from the page ends the program once and opens nothing on the platform.
        QVERIFY(r.platform.opened.empty());
    }

    void narrowScreen()
    {
        // On a 10995-twip screen both text areas are 5000 twips wide, which qRound turns into 333
        // pixels.
        Run r(savePath(), 10995);
        sitSection(r);
        QCOMPARE(r.page()->expq->width(), qRound(5000 / 15.0));
        QCOMPARE(r.page()->Text2->width(), qRound(5000 / 15.0));
    }
};

QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
