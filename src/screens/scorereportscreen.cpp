/*
 * Builds the score report's canvas once, in the constructor: a title, a subtitle, seven column
 * headings, and three rows of seven labels, each row with an Answer Page button, plus Print and
 * Back buttons beneath. showReport fills every label from a ScoreReport and keeps a copy of the
 * report and its date, which print uses to make the printed text and HTML. The Answer Page and
 * Back buttons hand control to the ScreenSet, Esc presses Back, and closing the window ends the
 * program.
 */
#include "scorereportscreen.h"

#include "fulltest/fulltestsequence.h"
#include "screenkeys.h"
#include "screenset.h"
#include "state/testkinds.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The columns' left edges and widths, in twips.
constexpr double columnLeft[] = {120, 1980, 2940, 4200, 5520, 6480, 8280};
constexpr double columnWidth[] = {1800, 900, 1200, 1260, 900, 1740, 2340};
// The buttons start at 10740, 120 twips past the last column's right edge (8280 + 2340 = 10620),
// and end at 11940, 120 inside the designed width of 12060.
constexpr double buttonLeft = 10740, buttonWidth = 1200;
// Row k starts at rowTop + 840·k, so the three rows start at 2160, 3000 and 3840, and the headings
// sit 480 above the first row.
constexpr double headingTop = 1680, rowTop = 2160, rowHeight = 840;

// Places the button in twips on the designed canvas and gives it the button face and font; fitText
// runs after the font is set.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, double l, double t, double w,
                    double h)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    widgets::place(b, l, t, w, h);
    widgets::setFace(b, widgets::buttonFace);
    widgets::setFont(b, widgets::font(QStringLiteral("MS Sans Serif"), 8.25));
    widgets::fitText(b);
    return b;
}

}  // namespace

// ScaledScreen is given the designed size, and the window first opens at that size converted to
// pixels.
ScoreReportScreen::ScoreReportScreen(ScreenSet& screens)
    : ScaledScreen(designedWidth, designedHeight), screens_(screens)
{
    setObjectName(QStringLiteral("scoreReportScreen"));
    setWindowTitle(QStringLiteral("SCORE REPORT"));
    widgets::setBack(this, widgets::white);
    widgets::setFont(canvas(), widgets::font(QStringLiteral("MS Sans Serif"), 9.75));
    resize(twips::toPx(designedWidth), twips::toPx(designedHeight));

    titleLabel = widgets::textLabel(canvas(), QStringLiteral("titleLabel"), 120, 240, 11820, 480,
                       widgets::font(QStringLiteral("Arial"), 17.25, true));
    titleLabel->setText(QStringLiteral("SCORE REPORT"));
    widgets::setFore(titleLabel, 0x00800000);
    widgets::fitText(titleLabel);
    subtitleLabel = widgets::textLabel(canvas(), QStringLiteral("subtitleLabel"), 120, 960, 11820, 360,
                          widgets::font(QStringLiteral("MS Sans Serif"), 9.75));

    const QFont bold = widgets::font(QStringLiteral("MS Sans Serif"), 9.75, true);
    const QFont plain = widgets::font(QStringLiteral("MS Sans Serif"), 9.75);
    static const char* const titles[] = {"Section", "Score", "Percentile", "Answered", "Right", "Time used",
                                         "Weakest type"};
    // The headings array's size (7) bounds this loop, so titles, columnLeft and columnWidth must
    // each hold at least seven entries; object names run from heading1 to heading7.
    for (std::size_t c = 0; c < headings.size(); ++c) {
        headings[c] = widgets::textLabel(canvas(), QStringLiteral("heading%1").arg(c + 1), columnLeft[c], headingTop, columnWidth[c],
                            360, bold);
        headings[c]->setText(QString::fromLatin1(titles[c]));
        widgets::fitText(headings[c]);
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        Row& r = rows[k];
        const double top = rowTop + rowHeight * k;
        // Pointers to the Row's labels in column order let one loop make all seven. Their order
        // must match names and columnLeft. Each label is rowHeight - 120 = 720 twips high, which
        // leaves a 120-twip gap between rows. Only the section column is bold.
        QLabel** cells[] = {&r.section, &r.score, &r.percentile, &r.answered, &r.right, &r.timeUsed, &r.weakestType};
        static const char* const names[] = {"section", "score", "percentile", "answered", "right", "timeUsed",
                                            "weakestType"};
        for (std::size_t c = 0; c < std::size(cells); ++c)
            *cells[c] = widgets::textLabel(canvas(), QStringLiteral("%1%2").arg(QLatin1String(names[c])).arg(k + 1), columnLeft[c],
                              top, columnWidth[c], rowHeight - 120, c == 0 ? bold : plain);
        r.answerPageButton = button(canvas(), QStringLiteral("answerPageButton%1").arg(k + 1),
                                    QStringLiteral("Answer Page"), buttonLeft, top, buttonWidth, 375);
        // k is captured by value, so each button opens its own section index, 0 to 2.
        connect(r.answerPageButton, &QPushButton::clicked, this, [this, k] { screens_.openReportSection(int(k)); });
    }
    // bottom = 2160 + 840·3 + 240 = 4920. The 375-twip buttons end at 5295, inside the designed
    // height of 6240. The Back button's left edge is 12060 - 120 - 2055 = 9885, so its right edge
    // stands 120 twips in from the canvas edge, as Print's left edge does.
    const double bottom = rowTop + rowHeight * rows.size() + 240;
    printButton = button(canvas(), QStringLiteral("printButton"), QStringLiteral("Print"), 120, bottom, 1200, 375);
    printButton->setToolTip(QStringLiteral("Print the score report"));
    backButton = button(canvas(), QStringLiteral("backButton"), QStringLiteral("Back to Introduction"), designedWidth - 120 - 2055, bottom,
                        2055, 375);
    backButton->setToolTip(QStringLiteral("Back to the introduction (Esc)"));
    connect(printButton, &QPushButton::clicked, this, &ScoreReportScreen::print);
    connect(backButton, &QPushButton::clicked, this, [this] { screens_.leaveReport(); });
    // Tab moves down the Answer Page buttons from top to bottom, then to Print, then to Back.
    for (std::size_t k = 1; k < rows.size(); ++k)
        setTabOrder(rows[k - 1].answerPageButton, rows[k].answerPageButton);
    setTabOrder(rows.back().answerPageButton, printButton);
    setTabOrder(printButton, backButton);
}

// Reads report.sections[k] for k from 0 to 2, so the report must hold at least three sections.
void ScoreReportScreen::showReport(const ScoreReport& report, const QString& date)
{
    report_ = report;
    date_ = date;
    widgets::setCaption(subtitleLabel, QStringLiteral("%1, finished %2, %3")
                                           .arg(fullTestTitle(report.testnumber), date,
                                                timeAllowanceName(report.timepercent).toLower()));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ReportSection& s = report.sections[k];
        Row& r = rows[k];
        widgets::setCaption(r.section, sectionTitle(s.testkind));
        // A section that was not taken shows "Not taken" as its score and "-" in every other
        // column. A taken section whose weakestType is empty also shows "-" there. For example, 20
        // answered of 25 reads "20 of 25".
        const QString none = QStringLiteral("-");
        widgets::setCaption(r.score, s.taken ? QString::number(s.score) : QStringLiteral("Not taken"));
        widgets::setCaption(r.percentile, s.taken ? QStringLiteral("%1%").arg(s.percentile) : none);
        widgets::setCaption(r.answered, s.taken ? QStringLiteral("%1 of %2").arg(s.answered).arg(s.qcount) : none);
        widgets::setCaption(r.right, s.taken ? QString::number(s.correct) : none);
        widgets::setCaption(r.timeUsed, s.taken ? timeAgainstText(s.timeUsed, s.timeAllowed) : none);
        widgets::setCaption(r.weakestType, !s.taken || s.weakestType.isEmpty()
                                               ? none
                                               : QStringLiteral("%1 (%2 of %3 right)")
                                                     .arg(s.weakestType)
                                                     .arg(s.weakestRight)
                                                     .arg(s.weakestAsked));
        // Every label in a row gets the whole section's text as its accessible description, so a
        // screen reader on any cell hears the full row.
        for (QLabel* l : {r.section, r.score, r.percentile, r.answered, r.right, r.timeUsed, r.weakestType}) {
            l->setAccessibleDescription(reportSectionText(s));
            widgets::keepTextWhole(l);
        }
        // The button is disabled for a section that was not taken; openReportSection also checks
        // taken.
        r.answerPageButton->setEnabled(s.taken);
        r.answerPageButton->setAccessibleDescription(
            QStringLiteral("The answer page of %1: explanations, pace chart and breakdown").arg(sectionTitle(s.testkind)));
    }
    widgets::keepTextWhole(subtitleLabel);
    // The focus goes to the first enabled Answer Page button. When no section was taken, the focus
    // stays where it was.
    for (const Row& r : rows)
        if (r.answerPageButton->isEnabled()) {
            r.answerPageButton->setFocus();
            break;
        }
}

// Prints the report and date kept by the last showReport, in a 10-point Arial family.
void ScoreReportScreen::print()
{
    PrintJob job;
    job.name = QStringLiteral("Score report");
    job.text = scoreReportText(report_, date_);
    job.html = scoreReportHtml(report_, date_);
    job.font = QFont(widgets::fontFamily(QStringLiteral("Arial")));
    job.font.setPointSizeF(10);
    screens_.platform().printAndTell(this, job, QStringLiteral("Print"));
}

// Esc clicks Back, and Enter clicks the focused button if it is enabled. Every other key goes to
// ScaledScreen.
void ScoreReportScreen::keyPressEvent(QKeyEvent* event)
{
    if (!buttonScreenKey(this, event, [this] { backButton->click(); }))
        ScaledScreen::keyPressEvent(event);
}

// Closing the window is accepted and ends the whole program, not just this screen.
void ScoreReportScreen::closeEvent(QCloseEvent* event)
{
    event->accept();
    screens_.platform().endProgram();
}
