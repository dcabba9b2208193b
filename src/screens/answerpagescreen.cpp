/*
 * Builds the answer page and runs its buttons. The constructor lays every widget out at designed
 * twip positions on the scaled canvas and leaves the optional ones hidden. load() then fills the
 * grid, score and help from the shared record through buildAnswerPage and chooses which buttons
 * show. One text area, from 4440,240 at 5415 by 6615 twips, is shared by the help box, the
 * explanation box, the pace chart and the breakdown; toggleHelp, showExplanation, showInTextArea
 * and hideCharts decide which of them is up, and the record's helpshown flag carries the help
 * state between them. Quit asks first, and closing the window goes through Quit.
 */
#include "answerpagescreen.h"
#include "state/testkinds.h"

#include "breakdownview.h"
#include "pacechartview.h"
#include "pageprints.h"
#include "printscreen.h"
#include "results/answerpage.h"
#include "results/breakdown.h"
#include "results/explanations.h"
#include "results/pacechart.h"
#include "results/savedtest.h"
#include "screenset.h"
#include "state/maker.h"
#include "state/sharedrecord.h"
#include "bank/figure.h"
#include "ui/figureview.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QChartView>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QUrl>

namespace {

// The face used by the grid cells, the buttons and the canvas; the help and explanation boxes use
// Arial instead.
const QString sansSerif = QStringLiteral("MS Sans Serif");
// The face of every explanation button and of the download button.
constexpr quint32 lightGreen = 0x00C0FFC0;

// Makes one grid cell as a white, plain-text label, so an answer string is never read as markup.
// The given horizontal alignment is always combined with top alignment. The bold flag picks bold
// 8.25 point text, and an empty tip leaves the cell without a tooltip.
QLabel* cell(QWidget* parent, const QString& name, double l, double t, double w, double h, bool bold,
             Qt::Alignment align, const QString& tip)
{
    auto* lb = new QLabel(parent);
    lb->setObjectName(name);
    lb->setTextFormat(Qt::PlainText);
    widgets::setFont(lb, widgets::font(sansSerif, 8.25, bold));
    lb->setAlignment(align | Qt::AlignTop);
    lb->setToolTip(tip);
    widgets::setBack(lb, widgets::white);
    widgets::place(lb, l, t, w, h);
    return lb;
}

// Makes a page button in 8.25 point type with the given face colour, placed in twips like the
// cells. The caption is read as Latin-1.
QPushButton* pageButton(QWidget* parent, const char* name, const char* caption, double l, double t, double w, double h,
                        quint32 face)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    widgets::setFont(b, widgets::font(sansSerif, 8.25));
    widgets::setFace(b, face);
    widgets::place(b, l, t, w, h);
    return b;
}

// The column heading. Its caption lines the headings up with blanks, which only works in the
// font it was made for; each heading is drawn over its own column instead.
class ColumnHeading : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's own painting. The caption is split on spaces with empty pieces dropped,
    // and each word is drawn left-aligned in a 600-twip column starting at its entry in lefts. The
    // columns are scaled by the widget's factor and centred on the label's full height. Words past
    // the twelfth are never drawn.
    void paintEvent(QPaintEvent*) override
    {
        // Left edges in twips, from the label's own left (120), of the twelve headings.
        static constexpr double lefts[12] = {90, 330, 600, 840, 1350, 1680, 2250, 2490, 2760, 3000, 3510, 3840};
        // The constructor's caption splits into exactly twelve words, "#", "Yr", "Ri", "Ti", "TP",
        // "Ex" and the same six again, one for each entry of lefts.
        const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const double f = widgets::scaleOf(this);
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        for (int i = 0; i < words.size() && i < 12; ++i) {
            // Only the x and the width of this rectangle are used; its height of one pixel is just
            // a placeholder for the scaling.
            const QRect column = widgets::scaledRect(QRect(twips::toPx(lefts[i]), 0, twips::toPx(600), 1), f);
            p.drawText(QRect(column.x(), 0, column.width(), height()), Qt::AlignLeft | Qt::AlignVCenter, words[i]);
        }
    }
};

}  // namespace

// The designed size of 10830 by 7500 twips goes to ScaledScreen and is also the starting window
// size.
AnswerPageScreen::AnswerPageScreen(ScreenSet& screens) : ScaledScreen(10830, 7500), screens_(screens)
{
    setObjectName(QStringLiteral("answerPageScreen"));
    setWindowTitle(QStringLiteral("ANSWER PAGE: Click \"How to..\" for column explanations."));
    widgets::setBack(this, widgets::white);
    widgets::setFont(canvas(), widgets::font(sansSerif, 8.25));
    resize(twips::toPx(10830), twips::toPx(7500));

    // Figures first, so that the text areas lie above them.
    circleFigure = new widgets::Shape(canvas(), true);
    // The figures stay hidden until an explanation calls for them; showExplanation sets each one
    // from its view.
    circleFigure->setObjectName(QStringLiteral("circleFigure"));
    widgets::place(circleFigure, 6480, 360, 855, 975);
    circleFigure->setAccessibleName(QStringLiteral("Figure"));
    circleFigure->setAccessibleDescription(QStringLiteral("A semicircle standing on the top side of a rectangle."));
    rectangleFigure = new widgets::Shape(canvas(), false);
    rectangleFigure->setObjectName(QStringLiteral("rectangleFigure"));
    widgets::place(rectangleFigure, 6480, 840, 855, 495);
    figurePicture = new widgets::FigureView(canvas());
    figurePicture->setObjectName(QStringLiteral("figurePicture"));
    widgets::place(figurePicture, 5880, 360, 2295, 1215);
    rectangleFigure->hide();
    circleFigure->hide();
    figurePicture->hide();

    // The runs of blanks only space the words; ColumnHeading drops them and draws each word in its
    // own column.
    columnHeadings = new ColumnHeading(QStringLiteral("#   Yr  Ri   Ti   TP   Ex     #  Yr  Ri  Ti   TP   Ex"), canvas());
    columnHeadings->setObjectName(QStringLiteral("columnHeadings"));
    columnHeadings->setTextFormat(Qt::PlainText);
    widgets::setFont(columnHeadings, widgets::font(sansSerif, 8.25, true));
    widgets::setFore(columnHeadings, 0x00C00000);
    widgets::place(columnHeadings, 120, 0, 4215, 255);
    headingRule = new QFrame(canvas());
    headingRule->setObjectName(QStringLiteral("headingRule"));
    headingRule->setFrameShape(QFrame::HLine);
    widgets::place(headingRule, 120, 240, 4200, 15);

    // rows has 42 entries and index 0 is never used. Rows 1 to 27 fill the left block and the rest
    // fill the right one, each 240 twips below the last. For example, n = 27 gives top 360 + 240 *
    // 26 = 6600, and n = 28 starts again at top 360 with x = 2160.
    for (int n = 1; n <= pageRows; ++n) {
        const bool left = n <= 27;
        const double top = 360 + 240.0 * (left ? n - 1 : n - 28);
        const double x = left ? 0 : 2160;  // the second block stands 2160 twips to the right
        // In the right block the cells sit at x plus their offsets. For n = 28 that puts the
        // number at 2280, your answer at 2520, the right answer at 2880, the time at 3120 and the
        // button at 3960.
        Row& r = rows[n];
        // Numbers end just before the answer column, so that 9 and 10 line up.
        r.number = cell(canvas(), QStringLiteral("number%1").arg(n), left ? 0 : x + 120, top, left ? 345 : 240, 255, false,
                        Qt::AlignRight, QString());
        r.number->setText(QStringLiteral("%1.").arg(n));
        r.number->setAccessibleDescription(QStringLiteral("Question number"));
        r.yourAnswer = cell(canvas(), QStringLiteral("yourAnswer%1").arg(n), x + 360, top, 375, 195, true, Qt::AlignHCenter,
                            QStringLiteral("Your answer"));
        r.rightAnswer = cell(canvas(), QStringLiteral("rightAnswer%1").arg(n), x + 720, top, 255, 195, true, Qt::AlignLeft,
                             QStringLiteral("Right answer"));
        r.time = cell(canvas(), QStringLiteral("time%1").arg(n), x + 960, top, 855, 195, false, Qt::AlignLeft,
                      QStringLiteral("Time taken to answer this question"));
        r.explanationButton = new QPushButton(canvas());
        r.explanationButton->setObjectName(QStringLiteral("explanationButton%1").arg(n));
        r.explanationButton->setToolTip(QStringLiteral("Click for explanation"));
        r.explanationButton->setAccessibleName(QStringLiteral("Explanation of question %1").arg(n));
        widgets::setFace(r.explanationButton, lightGreen);
        widgets::place(r.explanationButton, x + 1800, top, 255, 195);
        // n is captured by value, so each button opens the explanation of its own row's question.
        connect(r.explanationButton, &QPushButton::clicked, this, [this, n] { showExplanation(n); });
    }

    // The score text: designed 2055 twips wide, here as wide as the room up to the text area, so
    // that its three lines never wrap in the Linux fonts.
    scoreBox = widgets::textBox(canvas(), "scoreBox", widgets::font(sansSerif, 8.25, true), Qt::ScrollBarAlwaysOff);
    // With no frame and a zero document margin, the bold score text starts right at the box's
    // edge.
    scoreBox->setFrameShape(QFrame::NoFrame);
    scoreBox->document()->setDocumentMargin(0);
    widgets::place(scoreBox, 2160, 3720, 2270, 735);
    // Extended time, when it was allowed, right under the score.
    timeAllowedLabel = new QLabel(canvas());
    timeAllowedLabel->setObjectName(QStringLiteral("timeAllowedLabel"));
    timeAllowedLabel->setTextFormat(Qt::PlainText);
    timeAllowedLabel->setWordWrap(true);
    timeAllowedLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widgets::place(timeAllowedLabel, 2160, 4470, 2270, 420);
    timeAllowedLabel->hide();
    groupScoreLabel = new QLabel(canvas());
    groupScoreLabel->setObjectName(QStringLiteral("groupScoreLabel"));
    groupScoreLabel->setTextFormat(Qt::PlainText);
    widgets::place(groupScoreLabel, 2160, 4560, 2055, 735);
    groupScoreLabel->hide();
    // Hidden by the load unless the test is number 1 and its kind has a non-empty download
    // caption.
    downloadMoreButton =
        new widgets::WrapButton(QStringLiteral("Download more GMAT tests and interpret your score"), canvas());
    downloadMoreButton->setObjectName(QStringLiteral("downloadMoreButton"));
    widgets::setFont(downloadMoreButton, widgets::font(sansSerif, 9.75, true));
    widgets::setFace(downloadMoreButton, lightGreen);
    widgets::place(downloadMoreButton, 2160, 4920, 2175, 855);
    widgets::keepTextWhole(downloadMoreButton);
    helpToggleButton = new widgets::WrapButton(QStringLiteral("How to use this page"), canvas());
    helpToggleButton->setObjectName(QStringLiteral("helpToggleButton"));
    widgets::setFont(helpToggleButton, widgets::font(sansSerif, 8.25, true));
    widgets::setFace(helpToggleButton, 0x008080FF);
    widgets::place(helpToggleButton, 2160, 5880, 975, 975);
    printScreenButton =
        pageButton(canvas(), "printScreenButton", "Print Screen", 3240, 5880, 1095, 255, widgets::lightGrey);
    printScreenButton->hide();
    saveTestButton = pageButton(canvas(), "saveTestButton", "Save Test", 3240, 6240, 1095, 255, widgets::lightGrey);
    quitButton = pageButton(canvas(), "quitButton", "Quit ", 3240, 6600, 1095, 255, widgets::lightGrey);
    // An attempt opened from the history goes back to the list it came from.
    pastResultsButton =
        pageButton(canvas(), "pastResultsButton", "Past Results", 3240, 6960, 1095, 255, widgets::lightGrey);
    pastResultsButton->setToolTip(QStringLiteral("Back to the list of your attempts"));
    pastResultsButton->hide();
    // Under the help button: the questions just missed can be practised at once.
    // Another section, another test or Past Results start from the introduction.
    backButton = pageButton(canvas(), "backButton", "Back to Introduction", 4440, 6960, 1935, 255, widgets::lightGrey);
    backButton->setToolTip(QStringLiteral("Back to the introduction (Esc)"));
    practiceButton = pageButton(canvas(), "practiceButton", "Practice", 2160, 6960, 975, 255, widgets::lightGrey);
    practiceButton->setAccessibleName(QStringLiteral("Practice"));
    practiceButton->setAccessibleDescription(
        QStringLiteral("Practise the questions of this test you missed, or others, one at a time"));
    practiceButton->setToolTip(practiceButton->accessibleDescription());
    // The three print buttons start hidden and are shown by load only when the record allows
    // printing.
    printTextAreaButton = pageButton(canvas(), "printTextAreaButton", "Print Text Area", 4440, 0, 1455, 255, 0x00C0FFFF);
    printTextAreaButton->hide();
    printAllButton =
        pageButton(canvas(), "printAllButton", "Print All Explanations", 8505, 0, 1935, 255, 0x00C0FFFF);
    printAllButton->setToolTip(
        QStringLiteral("Print every question asked with your answer, the right answer, your time and its explanation"));
    printAllButton->hide();

    // The pace chart, beside Print Text Area; it shows where the help and the explanations do.
    paceChartButton = pageButton(canvas(), "paceChartButton", "Pace Chart", 5955, 0, 1215, 255, widgets::lightGrey);
    paceChartButton->setToolTip(QStringLiteral("Your time on each question against the Test Velomark's pace"));
    paceChart = new PaceChartView(canvas());
    widgets::place(paceChart, 4440, 240, 5415, 6615);
    paceChart->hide();
    // The breakdown by question type and difficulty, beside the pace chart and in its place.
    breakdownButton = pageButton(canvas(), "breakdownButton", "Breakdown", 7230, 0, 1215, 255, widgets::lightGrey);
    breakdownButton->setToolTip(QStringLiteral("Your answers by question type and by difficulty"));
    breakdown = new BreakdownView(canvas());
    widgets::place(breakdown, 4440, 240, 5415, 6615);
    breakdown->hide();

    // The explanation box and the help box share the text area's rectangle. The help box is
    // created later, so as a later sibling it lies above the explanation box when both are
    // visible.
    explanationBox =
        widgets::textBox(canvas(), "explanationBox", widgets::font(QStringLiteral("Arial"), 8.25), Qt::ScrollBarAlwaysOn);
    widgets::place(explanationBox, 4440, 240, 5415, 6615);
    explanationBox->setAccessibleName(QStringLiteral("Explanation"));
    scoreBox->setAccessibleName(QStringLiteral("Score"));
    widgets::setText(explanationBox, QStringLiteral("Press \"How to use this page\" for column explanations.\r\n"));
    helpBox = widgets::textBox(canvas(), "helpBox", widgets::font(QStringLiteral("Arial"), 8.25), Qt::ScrollBarAlwaysOn);
    widgets::place(helpBox, 4440, 240, 5415, 6615);
    helpBox->setAccessibleName(QStringLiteral("How to use this page"));
    helpBox->hide();

    // Most buttons call members directly; the ones that leave the page hide this screen first and
    // then hand over to ScreenSet.
    connect(helpToggleButton, &QPushButton::clicked, this, &AnswerPageScreen::toggleHelp);
    connect(saveTestButton, &QPushButton::clicked, this, &AnswerPageScreen::saveTest);
    connect(printTextAreaButton, &QPushButton::clicked, this, &AnswerPageScreen::printTextArea);
    connect(printScreenButton, &QPushButton::clicked, this, &AnswerPageScreen::printScreen);
    connect(printAllButton, &QPushButton::clicked, this, &AnswerPageScreen::printAllExplanations);
    // F1 shows the help, as on other desktop programs.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] {
        // F1 only ever opens the help; when the help is already up it does nothing, so it never
        // clears it.
        if (!helpBox->isVisible())
            toggleHelp();
    });
    connect(paceChartButton, &QPushButton::clicked, this, &AnswerPageScreen::togglePaceChart);
    connect(breakdownButton, &QPushButton::clicked, this, &AnswerPageScreen::toggleBreakdown);
    connect(quitButton, &QPushButton::clicked, this, &AnswerPageScreen::quit);
    connect(downloadMoreButton, &QPushButton::clicked, this, &AnswerPageScreen::downloadMore);
    connect(pastResultsButton, &QPushButton::clicked, this, [this] {
        hide();
        screens_.showHistory();
    });
    connect(practiceButton, &QPushButton::clicked, this, [this] {
        hide();
        screens_.showPractice(true);
    });
    connect(backButton, &QPushButton::clicked, this, [this] {
        hide();
        screens_.leaveAnswerPage();  // the score report it was opened from, or the introduction
    });
}

// Plain Esc goes through backButton->click(), so it takes the same path as Back, including the
// report-or-introduction choice in leaveAnswerPage. Esc with modifiers and every other key go to
// ScaledScreen.
void AnswerPageScreen::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves the page, as it leaves Past Results and Practice.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        backButton->click();
        return;
    }
    ScaledScreen::keyPressEvent(event);
}

// Resets the page's state for the current record and fills it in. The texts composed below read
// the record's separators, so these are set to CR LF first.
void AnswerPageScreen::load()
{
    SharedRecord& m = screens_.record();
    m.parabreak = crlf;
    m.newline = crlf;
    figurePicture->setSource(figureResource(m.testkind, m.testnumber));
    // Hidden on each load, so a page for a later test or a kind without a caption never keeps the
    // button from an earlier load.
    downloadMoreButton->hide();
    const KindProfile& kind = profileOf(m.testkind);
    // The download button shows only for test number 1 whose kind has a caption with at least one
    // character; an empty caption keeps it hidden.
    if (m.testnumber == 1 && *kind.downloadCaption) {
        // The designed caption is the GMAT's; another kind's is grown to fit whole.
        const QString caption = QString::fromLatin1(kind.downloadCaption);
        // The caption is replaced, and the button refitted, only when it differs from the one it
        // already has.
        if (downloadMoreButton->text() != caption) {
            downloadMoreButton->setText(caption);
            widgets::keepTextWhole(downloadMoreButton);
        }
        downloadMoreButton->show();
    }
    // The print buttons are only ever shown here, never hidden again, and only when allowprint is
    // exactly 1.
    if (m.allowprint == 1) {
        printTextAreaButton->show();
        printScreenButton->show();
        printAllButton->show();
    }
    // Past Results shows only for an attempt opened from the history and not reached from a score
    // report; from a report, Back takes the user there instead.
    pastResultsButton->setVisible(screens_.attemptOpened() && !screens_.pageFromReport());
    if (screens_.pageFromReport()) {
        backButton->setText(QStringLiteral("Back to Score Report"));
        backButton->setToolTip(QStringLiteral("Back to the full test's score report (Esc)"));
        widgets::keepTextWhole(backButton);
    }
    // Practice is of this run's test; a page of another test's attempt has none.
    practiceButton->setVisible(m.testkind == screens_.config().testkind && m.testnumber == screens_.config().testnumber);
    // The help is shown first.
    m.helpshown = 1;
    widgets::setFace(helpToggleButton, widgets::lightYellow);
    // The Load variant of the help is shown, and the toggle button is set to its Clear Help state
    // to match helpshown = 1.
    widgets::setText(helpBox, answerPageHelp(m, HelpVariant::Load));
    helpBox->show();
    helpToggleButton->setText(QStringLiteral("Clear Help"));

    const AnswerPage page = buildAnswerPage(m);
    // On a designed screen width under 11000 twips, both boxes keep their designed x, y and height
    // but become 5000 twips wide, with 10 point text.
    if (m.screenwidth < 11000) {
        for (QPlainTextEdit* box : {explanationBox, helpBox}) {
            const QRectF t = widgets::designedPlace(box);
            widgets::place(box, t.x(), t.y(), 5000, t.height());
            widgets::setFont(box, widgets::font(QStringLiteral("Arial"), 10));
        }
    }
    // Every row's five widgets show or hide together by pr.shown. Texts are set even on hidden
    // rows.
    for (int n = 1; n <= pageRows; ++n) {
        const PageRow& pr = page.rows[n];
        Row& r = rows[n];
        for (QWidget* w : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.yourAnswer),
                           static_cast<QWidget*>(r.rightAnswer), static_cast<QWidget*>(r.time),
                           static_cast<QWidget*>(r.explanationButton)})
            w->setVisible(pr.shown);
        r.rightAnswer->setText(pr.right);
        r.yourAnswer->setText(pr.yours);
        r.time->setText(pr.time);
        // A time is coloured when pr.slow is set, and your answer when it is wrong; a row without
        // either keeps its current colour.
        if (pr.slow)
            widgets::setFore(r.time, 0x00FF0000);
        if (pr.wrong)
            widgets::setFore(r.yourAnswer, 0x000000FF);
        // Colour is not the only sign: a screen reader says what the red and the blue mean.
        r.yourAnswer->setAccessibleDescription(QStringLiteral("Your answer to question %1%2")
                                                   .arg(n)
                                                   .arg(pr.wrong ? QStringLiteral(", wrong") : QString()));
        r.rightAnswer->setAccessibleDescription(QStringLiteral("Right answer to question %1").arg(n));
        r.time->setAccessibleDescription(
            QStringLiteral("Time and time ratio of question %1%2")
                .arg(n)
                .arg(pr.slow ? QStringLiteral(", more than double the time allotted") : QString()));
    }
    // Only kinds whose profile has a group breakdown show the group score label.
    if (profileOf(m.testkind).groupBreakdown) {
        groupScoreLabel->setText(widgets::displayText(page.groupText));
        groupScoreLabel->show();
    }
    widgets::setText(scoreBox, page.scoreText);
    const QString timeAllowed = timeAllowedText(m);
    timeAllowedLabel->setText(timeAllowed);
    // The extended-time label shows only when timeAllowedText returns a non-empty string, and it
    // is fitted to its text after that.
    timeAllowedLabel->setVisible(!timeAllowed.isEmpty());
    widgets::fitText(timeAllowedLabel);
}

// Shows question n's explanation, composed from the record, in the text area. The help and both
// charts are put away, and the toggle button goes back to its How to use this page caption. The
// box is moved to the top and height that the explanation asks for.
void AnswerPageScreen::showExplanation(int n)
{
    SharedRecord& m = screens_.record();
    const ExplanationView v = composeExplanation(m, n);
    widgets::setText(explanationBox, v.text);
    widgets::setFace(helpToggleButton, widgets::lightGrey);
    helpToggleButton->setText(QStringLiteral("How to use this page"));
    helpBox->hide();
    hideCharts();
    // Only the top and height move; the width stays as the load left it (narrower on small screens).
    const QRectF t = widgets::designedPlace(explanationBox);
    widgets::place(explanationBox, t.x(), v.boxTop, t.width(), v.boxHeight);
    // Each figure flag is optional; an unset flag leaves that figure as the previous explanation
    // left it.
    if (v.rectangleFigure)
        rectangleFigure->setVisible(*v.rectangleFigure);
    if (v.circleFigure)
        circleFigure->setVisible(*v.circleFigure);
    if (v.picture)
        figurePicture->setVisible(*v.picture);
}

// Flips the help by the record's helpshown flag. Closing hides the box; opening recomposes the
// Button variant of the help with CR LF paragraph breaks, puts any chart away and raises the help
// above the explanation box.
void AnswerPageScreen::toggleHelp()
{
    SharedRecord& m = screens_.record();
    if (m.helpshown == 1) {
        m.helpshown = 0;
        widgets::setFace(helpToggleButton, 0x000000FF);
        helpToggleButton->setText(QStringLiteral("How to use this page"));
        helpBox->hide();
    } else {
        m.helpshown = 1;
        widgets::setFace(helpToggleButton, widgets::lightYellow);
        m.parabreak = crlf;
        widgets::setText(helpBox, answerPageHelp(m, HelpVariant::Button));
        hideCharts();
        helpBox->show();
        helpBox->raise();
        helpToggleButton->setText(QStringLiteral("Clear Help"));
    }
}

// Saves the record to the path ScreenSet gives for this kind and number. On failure the error is
// shown and the button is left as it was. On success the button turns to Test Saved and the
// record's testsaved flag is set; a later click saves again.
void AnswerPageScreen::saveTest()
{
    SharedRecord& m = screens_.record();
    QString error;
    if (!::saveTest(m, screens_.savePathFor(m.testkind, m.testnumber), &error)) {
        screens_.platform().msgBox(this, error, msgbox::OkInfo, QStringLiteral("Save Test"));
        return;
    }
    widgets::setFace(saveTestButton, widgets::lightYellow);
    saveTestButton->setText(QStringLiteral("Test Saved"));
    m.testsaved = 1;
}

void AnswerPageScreen::printTextArea()
{
    SharedRecord& m = screens_.record();
    // The text to print follows what shows: the help first, then the breakdown as plain text, and
    // otherwise the explanation box, which is also what is used while the pace chart is up.
    m.printtext = helpBox->isVisible()     ? widgets::text(helpBox)
                  : breakdown->isVisible() ? breakdownText(breakdownOf(m))  // the table, as text
                                           : widgets::text(explanationBox);
    screens_.showPrintScreen();
    // What shows is what prints: the chart, when it is up; the breakdown as a table.
    screens_.printScreen()->setPicture(paceChart->isVisible() ? paceChart : nullptr);
    screens_.printScreen()->setRichText(breakdown->isVisible() ? breakdownHtml(breakdownOf(m)) : QString());
}

// A second click puts the chart away. Otherwise the series and the current scale are set before
// the chart is shown, and the focus goes to its per-question widget.
void AnswerPageScreen::togglePaceChart()
{
    if (paceChart->isVisible()) {
        hideCharts();
        return;
    }
    // Drawn from the record each time: a review or another section may have changed it.
    paceChart->setSeries(paceSeries(screens_.record()));
    paceChart->setFactor(factor());
    showInTextArea(paceChart, paceChartButton, paceChart->perQuestion());
}

// Works like the pace chart's toggle: the breakdown is recomputed from the record before showing,
// and the focus goes to its table.
void AnswerPageScreen::toggleBreakdown()
{
    if (breakdown->isVisible()) {
        hideCharts();
        return;
    }
    breakdown->setBreakdown(breakdownOf(screens_.record()));
    breakdown->setFactor(factor());
    showInTextArea(breakdown, breakdownButton, breakdown->table());
}

// hideCharts runs first, so at most one of the pace chart and the breakdown shows. An open help is
// closed and its flag cleared, so toggleHelp opens it on the next click. The explanation box isn't
// hidden; the view is raised over it instead.
void AnswerPageScreen::showInTextArea(QWidget* view, QPushButton* button, QWidget* focus)
{
    SharedRecord& m = screens_.record();
    hideCharts();
    if (m.helpshown == 1) {
        m.helpshown = 0;
        widgets::setFace(helpToggleButton, 0x000000FF);
        helpToggleButton->setText(QStringLiteral("How to use this page"));
        helpBox->hide();
    }
    view->show();
    view->raise();
    widgets::setFace(button, widgets::lightYellow);
    focus->setFocus(Qt::OtherFocusReason);
}

// Hides both charts and resets both their buttons' faces, whichever of the two was up.
void AnswerPageScreen::hideCharts()
{
    paceChart->hide();
    breakdown->hide();
    widgets::setFace(paceChartButton, widgets::lightGrey);
    widgets::setFace(breakdownButton, widgets::lightGrey);
}

// The charts get the new factor on each rescale, since they are set up with a scale factor of
// their own.
void AnswerPageScreen::rescaled()
{
    paceChart->setFactor(factor());
    breakdown->setFactor(factor());
}

void AnswerPageScreen::printScreen()
{
    screens_.platform().printAndTell(this, answerPageJob(*this, screens_), QStringLiteral("Print Screen"));
}

void AnswerPageScreen::printAllExplanations()
{
    screens_.platform().printAndTell(this, reviewSheetJob(screens_), QStringLiteral("Print All Explanations"));
}

// Returns unless the user answers Yes; the default button is No. For test number 1 of a kind with
// a free test page, with offermore set to 1, it then offers the maker's site. The page is the
// maker site plus one of two paths, chosen by whether the profile is gmat(). A failure to open the
// page is reported, but the quit still goes on.
void AnswerPageScreen::quit()
{
    const SharedRecord& m = screens_.record();
    Platform& platform = screens_.platform();
    if (platform.msgBox(this, QStringLiteral("Are you sure you want to quit?"), msgbox::YesNoQuestion | msgbox::DefaultNo,
                        QStringLiteral("Quit?")) != msgbox::Yes)
        return;
    if (m.offermore == 1 && m.testnumber == 1 && profileOf(m.testkind).freeTestPage) {
        const bool gmat = profileOf(m.testkind).gmat();
        const QString prompt = gmat ? QStringLiteral(
                                          " Would you like to get more GMAT resources and find out how to "
                                          "interpret your score? ")
                                    : QStringLiteral(
                                          " Would you like to get more GRE resources and find out how to "
                                          "interpret your score? ");
        if (platform.msgBox(this, prompt, msgbox::YesNoQuestion, QStringLiteral("Quit?")) == msgbox::Yes) {
            QString error;
            const QUrl page(QString::fromLatin1(makerSite) +
                            (gmat ? QStringLiteral("/gmattest.html") : QStringLiteral("/gretest.html")));
            if (!platform.openUrl(page, &error))
                platform.msgBox(this, error, msgbox::OkInfo, QStringLiteral("Quit?"));
        }
    }
    // Set before hiding and ending, so a close event arriving after this point doesn't start
    // another Quit.
    quitting_ = true;
    hide();
    platform.endProgram();
}

// Acts only for test number 1 of a kind with a free test page. It opens that page's address, not
// the site Quit offers, and reports any error.
void AnswerPageScreen::downloadMore()
{
    const SharedRecord& m = screens_.record();
    const char* free = profileOf(m.testkind).freeTestPage;
    if (m.testnumber != 1 || !free)
        return;
    QString error;
    const QUrl page(QString::fromLatin1(free));
    if (!screens_.platform().openUrl(page, &error))
        screens_.platform().msgBox(this, error, msgbox::OkInfo, QStringLiteral("Download"));
}

// The event is always ignored, so the window closes only by Quit ending the program. Answering No
// to Quit's question leaves the page open.
void AnswerPageScreen::closeEvent(QCloseEvent* event)
{
    // Closing the window asks as Quit does.
    event->ignore();
    if (!quitting_)
        quit();
}
