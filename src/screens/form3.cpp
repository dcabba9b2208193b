/*
 * Builds and runs the answer page. The constructor places every control in twips, including a
 * two-block grid of rows, each with a number, the student's answer, the right answer, the time and
 * a green explanation button. load() must run before the page is used: it fills the grid, the
 * score and the help from buildAnswerPage and from the record held by the ScreenSet. The record is
 * the shared state: helpshown ties the help button to the help text, and printtext carries text to
 * the print screen. Quit and closing the window both ask first, then end the program through the
 * platform.
 */
#include "form3.h"

#include "form4.h"
#include "results/answerpage.h"
#include "results/explanations.h"
#include "results/savedtest.h"
#include "screens.h"
#include "state/maker.h"
#include "state/module1.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace {

const QString sansSerif = QStringLiteral("MS Sans Serif");
constexpr quint32 lightGreen = 0x00C0FFC0;

// Makes one grid cell as a plain-text label, so answers and times are never read as markup. It is
// top-aligned with the given horizontal alignment, white, and placed at l, t, w, h in twips; an
// empty tip leaves it without a tooltip.
QLabel* cell(QWidget* parent, const QString& name, double l, double t, double w, double h, bool bold,
             Qt::Alignment align, const QString& tip)
{
    auto* lb = new QLabel(parent);
    lb->setObjectName(name);
    lb->setTextFormat(Qt::PlainText);
    lb->setFont(vb::font(sansSerif, 8.25, bold));
    lb->setAlignment(align | Qt::AlignTop);
    lb->setToolTip(tip);
    vb::setBack(lb, vb::white);
    vb::place(lb, l, t, w, h);
    return lb;
}

// Makes a command button with a Latin-1 caption and object name, the page font, the given face
// colour and a place in twips.
QPushButton* pageButton(QWidget* parent, const char* name, const char* caption, double l, double t, double w,
                        double h, quint32 face)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(vb::font(sansSerif, 8.25));
    vb::setFace(b, face);
    vb::place(b, l, t, w, h);
    return b;
}

// The column heading. Its caption lines the headings up with blanks, which only works in the
// font it was made for; each heading is drawn over its own column instead.
class ColumnHeading : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Splits the caption at runs of blanks and draws at most twelve words, each left-aligned in
    // its own 600-twip box at the matching offset. The blanks only separate words and never
    // position them.
    void paintEvent(QPaintEvent*) override
    {
        // Left edges in twips, from the label's own left (120), of the twelve headings.
        static constexpr double lefts[12] = {90, 330, 600, 840, 1350, 1680, 2250, 2490, 2760, 3000, 3510, 3840};
        const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        for (int i = 0; i < words.size() && i < 12; ++i)
            p.drawText(QRect(twips::toPx(std::max(0.0, lefts[i])), 0, twips::toPx(600), height()),
                       Qt::AlignLeft | Qt::AlignVCenter, words[i]);
    }
};

}  // namespace

Form3::Form3(ScreenSet& screens) : QWidget(nullptr), screens_(screens)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("ANSWER PAGE: Click \"How to..\" for column explanations."));
    vb::setBack(this, vb::white);
    setFont(vb::font(sansSerif, 8.25));
    resize(twips::toPx(10830), twips::toPx(7500));

    // Figures first, so that the text areas lie above them.
    Shape1 = new vb::Shape(this, false);
    vb::place(Shape1, 6480, 840, 855, 495);
    Shape2 = new vb::Shape(this, true);
    vb::place(Shape2, 6480, 360, 855, 975);
    test1q9pic = new QLabel(this);
    vb::place(test1q9pic, 5880, 360, 2295, 1215);
    vb::setBack(test1q9pic, vb::white);
    Shape1->hide();
    Shape2->hide();
    test1q9pic->hide();

    // Twelve words, six headings for the left block of rows and six for the right.
    Label44 = new ColumnHeading(QStringLiteral("#   Yr  Ri   Ti   TP   Ex     #  Yr  Ri  Ti   TP   Ex"), this);
    Label44->setTextFormat(Qt::PlainText);
    Label44->setFont(vb::font(sansSerif, 8.25, true));
    vb::setFore(Label44, 0x00C00000);
    vb::place(Label44, 120, 0, 4215, 255);
    Line3 = new QFrame(this);
    Line3->setFrameShape(QFrame::HLine);
    Line3->setGeometry(twips::toPx(120), twips::toPx(240), twips::toPx(4200), 1);

    // Rows 1 to 27 form the left block and the rest the right block, 240 twips apart; rows[0] is
    // never used. For example, row 30 is in the right block: top = 360 + 240 × 2 = 840 and x =
    // 2160, so its answer sits at 2520 and its button at 3960.
    for (int n = 1; n <= pageRows; ++n) {
        const bool left = n <= 27;
        const double top = 360 + 240.0 * (left ? n - 1 : n - 28);
        const double x = left ? 0 : 2160;  // the second block stands 2160 twips to the right
        Row& r = rows[n];
        // Numbers end just before the answer column, so that 9 and 10 line up.
        r.number = cell(this, QStringLiteral("number%1").arg(n), left ? 0 : x + 120, top, left ? 345 : 240, 255,
                        false, Qt::AlignRight, QString());
        r.number->setText(QStringLiteral("%1.").arg(n));
        r.number->setAccessibleDescription(QStringLiteral("Question number"));
        r.ans = cell(this, QStringLiteral("ans%1").arg(n), x + 360, top, 375, 195, true, Qt::AlignHCenter,
                     QStringLiteral("Your answer"));
        r.rans = cell(this, QStringLiteral("rans%1").arg(n), x + 720, top, 255, 195, true, Qt::AlignLeft,
                      QStringLiteral("Right answer"));
        r.sec = cell(this, QStringLiteral("sec%1").arg(n), x + 960, top, 855, 195, false, Qt::AlignLeft,
                     QStringLiteral("Time taken to answer this question"));
        r.exp = new QPushButton(this);
        r.exp->setObjectName(QStringLiteral("exp%1").arg(n));
        r.exp->setToolTip(QStringLiteral("Click for explanation"));
        r.exp->setAccessibleName(QStringLiteral("Explanation of question %1").arg(n));
        vb::setFace(r.exp, lightGreen);
        vb::place(r.exp, x + 1800, top, 255, 195);
        // n is captured by value, so each button opens its own row's explanation.
        connect(r.exp, &QPushButton::clicked, this, [this, n] { showExplanation(n); });
    }

    // The score text: designed 2055 twips wide, here as wide as the room up to the text area, so
    // that its three lines never wrap in the Linux fonts.
    Text1 = vb::textBox(this, "Text1", vb::font(sansSerif, 8.25, true), Qt::ScrollBarAlwaysOff);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->document()->setDocumentMargin(0);
    vb::place(Text1, 2160, 3720, 2270, 735);
    scoretext = new QLabel(this);
    scoretext->setObjectName(QStringLiteral("scoretext"));
    scoretext->setTextFormat(Qt::PlainText);
    vb::place(scoretext, 2160, 4560, 2055, 735);
    scoretext->hide();
    // Starts with the GMAT caption; load swaps in the GRE caption for test kind 2 and keeps the
    // button hidden outside test number 1.
    getmore = new vb::WrapButton(QStringLiteral("Download more GMAT tests and interpret your score"), this);
    getmore->setObjectName(QStringLiteral("getmore"));
    getmore->setFont(vb::font(sansSerif, 9.75, true));
    vb::setFace(getmore, lightGreen);
    vb::place(getmore, 2160, 4920, 2175, 855);
    Command2 = new vb::WrapButton(QStringLiteral("How to use this page"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(vb::font(sansSerif, 8.25, true));
    vb::setFace(Command2, 0x008080FF);
    vb::place(Command2, 2160, 5880, 975, 975);
    Command5 = pageButton(this, "Command5", "Print Screen", 3240, 5880, 1095, 255, vb::lightGrey);
    // Both print buttons start hidden; load shows them only when the record allows printing.
    Command5->hide();
    Command3 = pageButton(this, "Command3", "Save Test", 3240, 6240, 1095, 255, vb::lightGrey);
    Command1 = pageButton(this, "Command1", "Quit ", 3240, 6600, 1095, 255, vb::lightGrey);
    Command4 = pageButton(this, "Command4", "Print Text Area", 4440, 0, 1455, 255, 0x00C0FFFF);
    Command4->hide();

    // expq and Text2 share one rectangle; printTextArea picks between them by Text2's visibility.
    expq = vb::textBox(this, "expq", vb::font(QStringLiteral("Arial"), 8.25), Qt::ScrollBarAlwaysOn);
    vb::place(expq, 4440, 240, 5415, 6615);
    expq->setAccessibleName(QStringLiteral("Explanation"));
    Text1->setAccessibleName(QStringLiteral("Score"));
    vb::setText(expq, QStringLiteral("Press \"How to use this page\" for column explanations.\r\n"));
    Text2 = vb::textBox(this, "Text2", vb::font(QStringLiteral("Arial"), 8.25), Qt::ScrollBarAlwaysOn);
    vb::place(Text2, 4440, 240, 5415, 6615);
    Text2->setAccessibleName(QStringLiteral("How to use this page"));
    Text2->hide();

    connect(Command2, &QPushButton::clicked, this, &Form3::toggleHelp);
    connect(Command3, &QPushButton::clicked, this, &Form3::saveTest);
    connect(Command4, &QPushButton::clicked, this, &Form3::printTextArea);
    connect(Command5, &QPushButton::clicked, this, &Form3::printScreen);
    connect(Command1, &QPushButton::clicked, this, &Form3::quit);
    connect(getmore, &QPushButton::clicked, this, &Form3::downloadMore);
}

void Form3::load()
{
    Module1& m = screens_.record();
    // Both separators are set before any text below is built from the record.
    m.parabreak = crlf;
    m.newline = crlf;
    getmore->hide();
    if (m.testnumber == 1 && m.testkind == 2) {
        getmore->setText(QStringLiteral("Download more GRE tests and interpret your score"));
        getmore->show();
    } else if (m.testnumber == 1 && m.testkind == 0) {
        getmore->show();
    }
    if (m.allowprint == 1) {
        Command4->show();
        Command5->show();
    }
    // The help is shown first.
    m.helpshown = 1;
    // With helpshown at 1, the first click on Command2 takes toggleHelp's hiding branch; the face,
    // text and caption here match its showing branch.
    vb::setFace(Command2, vb::lightYellow);
    vb::setText(Text2, answerPageHelp(m, HelpVariant::Load));
    Text2->show();
    Command2->setText(QStringLiteral("Clear Help"));
    if (m.testnumber == 1)
        screens_.platform().msgBox(this, QStringLiteral("Press the green buttons to view each question's explanation"),
                                   msgbox::OkInfo, QStringLiteral("Explanations"));

    const AnswerPage page = buildAnswerPage(m);
    // Below 11000 twips of screen width, both text boxes shrink to 5000 twips and use 10-point
    // Arial; showExplanation keeps that width.
    if (m.screenwidth < 11000) {
        for (QPlainTextEdit* box : {expq, Text2}) {
            box->resize(twips::toPx(5000), box->height());
            box->setFont(vb::font(QStringLiteral("Arial"), 10));
        }
    }
    // A row's five controls are shown or hidden together by the page's shown flag.
    for (int n = 1; n <= pageRows; ++n) {
        const PageRow& pr = page.rows[n];
        Row& r = rows[n];
        for (QWidget* w : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.ans),
                           static_cast<QWidget*>(r.rans), static_cast<QWidget*>(r.sec), static_cast<QWidget*>(r.exp)})
            w->setVisible(pr.shown);
        r.rans->setText(pr.right);
        r.ans->setText(pr.yours);
        r.sec->setText(pr.time);
        // Only slow times and wrong answers get a colour; other cells keep the default text
        // colour.
        if (pr.slow)
            vb::setFore(r.sec, 0x00FF0000);
        if (pr.wrong)
            vb::setFore(r.ans, 0x000000FF);
        r.ans->setAccessibleDescription(QStringLiteral("Your answer to question %1").arg(n));
        r.rans->setAccessibleDescription(QStringLiteral("Right answer to question %1").arg(n));
        r.sec->setAccessibleDescription(QStringLiteral("Time and time ratio of question %1").arg(n));
    }
    if (m.testkind == 1) {
        scoretext->setText(vb::displayText(page.groupText));
        scoretext->show();
    }
    vb::setText(Text1, page.scoreText);
}

// Fills expq with the view's text and moves it to the view's top and height. A figure's visibility
// changes only when the view gives a value for it; otherwise it stays as the last explanation left
// it.
void Form3::showExplanation(int n)
{
    Module1& m = screens_.record();
    const ExplanationView v = showexplanation(m, n);
    vb::setText(expq, v.text);
    if (v.closesHelp) {
        vb::setFace(Command2, vb::lightGrey);
        Command2->setText(QStringLiteral("How to use this page"));
        Text2->hide();
    }
    // Only the top and height move; the width stays as the load left it (narrower on small screens).
    const QRect place = twips::rect(4440, v.expqTop, 0, v.expqHeight);
    // Only the converted top and height are used; the 4440 and the zero width are dropped for
    // expq's current x and width.
    expq->setGeometry(expq->x(), place.y(), expq->width(), place.height());
    if (v.shape1)
        Shape1->setVisible(*v.shape1);
    if (v.shape2)
        Shape2->setVisible(*v.shape2);
    if (v.picture)
        test1q9pic->setVisible(*v.picture);
}

// Flips the record's helpshown. Showing rebuilds the help with the Button variant and raises Text2
// over expq, which occupies the same area.
void Form3::toggleHelp()
{
    Module1& m = screens_.record();
    if (m.helpshown == 1) {
        m.helpshown = 0;
        vb::setFace(Command2, 0x000000FF);
        Command2->setText(QStringLiteral("How to use this page"));
        Text2->hide();
    } else {
        m.helpshown = 1;
        vb::setFace(Command2, vb::lightYellow);
        m.parabreak = crlf;
        vb::setText(Text2, answerPageHelp(m, HelpVariant::Button));
        Text2->show();
        Text2->raise();
        Command2->setText(QStringLiteral("Clear Help"));
    }
}

// The qualified name calls the free function ::saveTest, not this member. On failure its error is
// shown, and the button and testsaved stay unchanged.
void Form3::saveTest()
{
    Module1& m = screens_.record();
    QString error;
    if (!::saveTest(m, screens_.savePath, &error)) {
        screens_.platform().msgBox(this, error, msgbox::OkInfo, QStringLiteral("Save Test"));
        return;
    }
    vb::setFace(Command3, vb::lightYellow);
    Command3->setText(QStringLiteral("Test Saved"));
    m.testsaved = 1;
}

// Takes the help if it is shown, otherwise the explanation, and passes it through the record's
// printtext, which Form4::print reads.
void Form3::printTextArea()
{
    Module1& m = screens_.record();
    m.printtext = Text2->isVisible() ? vb::text(Text2) : vb::text(expq);
    screens_.showPrintScreen();
}

// A false return shows the platform's error. A true return with a non-empty where means the image
// was saved to that file instead of printed.
void Form3::printScreen()
{
    QString where, error;
    Platform& platform = screens_.platform();
    if (!platform.printImage(grab().toImage(), QStringLiteral("Answer page"), &where, &error))
        platform.msgBox(this, error, msgbox::OkInfo, QStringLiteral("Print Screen"));
    else if (!where.isEmpty())
        platform.msgBox(this, QStringLiteral("No printer is set up, so the page was saved as %1.").arg(where),
                        msgbox::OkInfo, QStringLiteral("Print Screen"));
}

// Nothing happens unless the student answers Yes. For test number 1 of kind 0 or 2 with offermore
// at 1, the matching page is offered; failing to open it is reported but does not stop the quit.
void Form3::quit()
{
    const Module1& m = screens_.record();
    Platform& platform = screens_.platform();
    if (platform.msgBox(this, QStringLiteral("Are you sure you want to quit?"), msgbox::YesNoQuestion,
                        QStringLiteral("Quit?")) != msgbox::Yes)
        return;
    if (m.offermore == 1 && m.testnumber == 1 && (m.testkind == 0 || m.testkind == 2)) {
        const bool gmat = m.testkind == 0;
        const QString prompt = gmat ? QStringLiteral(" Would you like to get more GMAT resources and find out how to "
                                                     "interpret your score? ")
                                    : QStringLiteral(" Would you like to get more GRE resources and find out how to "
                                                     "interpret your score? ");
        if (platform.msgBox(this, prompt, msgbox::YesNoQuestion, QStringLiteral("Quit?")) == msgbox::Yes) {
            QString error;
            const QUrl page(QString::fromLatin1(makerSite) +
                            (gmat ? QStringLiteral("/gmattest.html") : QStringLiteral("/gretest.html")));
            if (!platform.openUrl(page, &error))
                platform.msgBox(this, error, msgbox::OkInfo, QStringLiteral("Quit?"));
        }
    }
    // Set before the program ends, so a close reaching this window afterwards does not ask again.
    quitting_ = true;
    hide();
    platform.endProgram();
}

// Acts only in the cases where load shows the button: test number 1 of kind 0 (GMAT page) or kind
// 2 (GRE page).
void Form3::downloadMore()
{
    const Module1& m = screens_.record();
    if (m.testnumber != 1 || (m.testkind != 0 && m.testkind != 2))
        return;
    QString error;
    const QUrl page(QString::fromLatin1(m.testkind == 0 ? makerGmatPage : makerGrePage));
    if (!screens_.platform().openUrl(page, &error))
        screens_.platform().msgBox(this, error, msgbox::OkInfo, QStringLiteral("Download"));
}

// The event is always ignored, so the window never closes by itself. Either quit ends the program
// or the page stays; once quitting_ is set, a close does nothing.
void Form3::closeEvent(QCloseEvent* event)
{
    // Closing the window asks as Quit does.
    event->ignore();
    if (!quitting_)
        quit();
}
