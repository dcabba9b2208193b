/*
 * Builds and updates the widgets that show one question on a canvas: the question text, a reading
 * passage, a comparison box with two columns, five answer circles with their choice texts, and the
 * figures. The constructor creates every widget, hidden or placed. `apply` then takes a
 * QuestionLayout and compares it with the one shown before, kept in `shown_`, so that it re-places
 * and re-formats only what changed; the first call does all of it. An answer leaves as the
 * `chosen` signal with a number from 1 to 5, whether it comes from a circle or from a left click
 * on its choice text. `showChosen` and `clearCircles` set the circles from outside without
 * choosing anything.
 */
#include "questionview.h"

#include "ui/figureview.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>

namespace {

const QString sansSerif = QStringLiteral("MS Sans Serif");

// Gives the widget the font only when it differs from the one it already has, so an unchanged
// layout does not reset the font.
void setFontOf(QWidget* w, double points, bool bold)
{
    const QFont f = widgets::font(sansSerif, points, bold);
    if (widgets::designedFont(w) != f)
        widgets::setFont(w, f);
}

// Shows a quantitative comparison in `box`: the stem centred, then two columns headed "Column A"
// and "Column B" with their quantities beneath.
void showComparison(QTextEdit* box, const QString& stem, const QString& columnA, const QString& columnB)
{
    QTextDocument* doc = box->document();
    doc->clear();
    QTextCursor cursor(doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(widgets::displayText(stem));
    // With both columns empty, the box holds only the centred stem, as for a question that is not
    // a comparison.
    if (columnA.isEmpty() && columnB.isEmpty())
        return;
    // A blank line, then two columns of equal width across the box, as the quantities stand on
    // the printed page. No spacing in pixels: everything follows the font, at every zoom.
    cursor.insertBlock(centred);
    cursor.insertBlock(centred);  // the table takes the place of the block it is inserted into
    QTextTableFormat table;
    table.setBorder(0);
    table.setCellPadding(0);
    table.setCellSpacing(0);
    table.setMargin(0);
    table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 50), QTextLength(QTextLength::PercentageLength, 50)});
    // Row 0 holds the two underlined headings and row 1 the two quantities beneath them.
    QTextTable* columns = cursor.insertTable(2, 2, table);
    QTextCharFormat heading;
    heading.setFontUnderline(true);
    const QString texts[2][2] = {{QStringLiteral("Column A"), QStringLiteral("Column B")},
                                 {widgets::displayText(columnA), widgets::displayText(columnB)}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            QTextCursor cell = columns->cellAt(row, col).firstCursorPosition();
            cell.setBlockFormat(centred);
            cell.insertText(texts[row][col], row == 0 ? heading : QTextCharFormat());
        }
}

}  // namespace

// Used for the question box and the choice boxes, with a one-pixel document margin so the text
// sits close to the box's edge.
QPlainTextEdit* questionTextBox(QWidget* parent, const char* name, double points, bool bold, bool border)
{
    auto* box = widgets::textBox(parent, name, widgets::font(sansSerif, points, bold), Qt::ScrollBarAsNeeded);
    if (!border)
        box->setFrameShape(QFrame::NoFrame);
    box->document()->setDocumentMargin(1);
    return box;
}

QuestionView::QuestionView(QWidget* canvas) : QObject(canvas)
{
    circleFigure = new widgets::Shape(canvas, true);
    rectangleFigure = new widgets::Shape(canvas, false);
    rectangleFigure->setObjectName(QStringLiteral("rectangleFigure"));
    circleFigure->setObjectName(QStringLiteral("circleFigure"));
    rectangleFigure->hide();
    circleFigure->hide();
    // What the two shapes draw together, for a screen reader.
    circleFigure->setAccessibleName(QStringLiteral("Figure"));
    circleFigure->setAccessibleDescription(QStringLiteral("A semicircle standing on the top side of a rectangle."));
    figurePicture = new widgets::FigureView(canvas);
    figurePicture->setObjectName(QStringLiteral("figurePicture"));
    widgets::place(figurePicture, 3960, 360, 2295, 1215);
    figurePicture->hide();

    passageBox = questionTextBox(canvas, "passageBox", 8.25, false, true);
    // The passage always shows its vertical scroll bar, overriding the as-needed policy its helper
    // gives it.
    passageBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    widgets::place(passageBox, 60, 600, 4335, 5325);
    passageBox->hide();
    // A QTextEdit and not a plain text box, because `showComparison` needs centred blocks and a
    // table.
    secondQuestionBox = new QTextEdit(canvas);
    secondQuestionBox->setObjectName(QStringLiteral("secondQuestionBox"));
    secondQuestionBox->setReadOnly(true);
    secondQuestionBox->setTabChangesFocus(true);
    secondQuestionBox->setFrameShape(QFrame::NoFrame);
    secondQuestionBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    secondQuestionBox->document()->setDocumentMargin(1);
    widgets::setBack(secondQuestionBox, widgets::white);
    widgets::setFont(secondQuestionBox, widgets::font(sansSerif, 9.75, true));
    secondQuestionBox->hide();
    questionBox = questionTextBox(canvas, "questionBox", 9.75, true, false);
    questionBox->setAccessibleName(QStringLiteral("Question"));
    passageBox->setAccessibleName(QStringLiteral("Reading passage"));
    secondQuestionBox->setAccessibleName(QStringLiteral("Quantitative comparison"));

    // The five answers are A to E, and the tool tip names their keys. For c = 2 it reads "Answer
    // C: press C or 3", and the circle emits `chosen(3)`.
    for (int c = 0; c < 5; ++c) {
        const QChar letter('A' + c);
        auto* circle = new QRadioButton(canvas);
        circle->setObjectName(QStringLiteral("answerCircle") + letter);
        widgets::setBack(circle, widgets::white);
        circle->setAccessibleName(QStringLiteral("Answer %1").arg(letter));
        circle->setToolTip(QStringLiteral("Answer %1: press %1 or %2").arg(letter).arg(c + 1));
        answerCircles[c] = circle;
        connect(circle, &QRadioButton::clicked, this, [this, c] { Q_EMIT chosen(c + 1); });
        // A screen reader's "toggle" checks the circle without a click: it chooses the answer too.
        connect(circle, &QRadioButton::toggled, this, [this, c](bool on) {
            if (on)
                Q_EMIT chosen(c + 1);
        });
        choiceBoxes[c] = questionTextBox(canvas, "choiceBox", 8.25, true, false);
        choiceBoxes[c]->setObjectName(QStringLiteral("choiceBox") + letter);
        choiceBoxes[c]->setAccessibleName(QStringLiteral("Choice %1").arg(letter));
        // The filter goes on the viewport because that is the widget that receives a text box's
        // mouse presses.
        choiceBoxes[c]->viewport()->installEventFilter(this);
    }
}

void QuestionView::apply(const QuestionLayout& s)
{
    // On the first call `shown_` holds no real layout, so every comparison below is bypassed and
    // everything is placed and formatted.
    const bool first = !applied_;
    applied_ = true;
    const auto placeIf = [first](QWidget* w, const TwipsRect& now, const TwipsRect& before) {
        if (first || !(now == before))
            widgets::place(w, now.left, now.top, now.width, now.height);
    };
    placeIf(questionBox, s.question, shown_.question);
    placeIf(secondQuestionBox, s.secondQuestion, shown_.secondQuestion);
    for (int c = 0; c < 5; ++c) {
        placeIf(answerCircles[c], s.circles[c], shown_.circles[c]);
        placeIf(choiceBoxes[c], s.answers[c], shown_.answers[c]);
        if (first || s.answerPoints != shown_.answerPoints || s.answersBold != shown_.answersBold)
            setFontOf(choiceBoxes[c], s.answerPoints, s.answersBold);
        // The text is set on every call; only the circle's accessible description waits for a
        // change.
        widgets::setText(choiceBoxes[c], s.answerTexts[c]);
        if (first || s.answerTexts[c] != shown_.answerTexts[c])  // a screen reader reads the circle's choice
            answerCircles[c]->setAccessibleDescription(widgets::displayText(s.answerTexts[c]));
    }
    if (first || s.figureLeft != shown_.figureLeft) {
        // Only the left edge comes from the layout. The semicircle spans tops 360 to 1335, and the
        // rectangle spans 840 to 1335, so the rectangle fills its lower part.
        widgets::place(rectangleFigure, s.figureLeft, 840, 855, 495);
        widgets::place(circleFigure, s.figureLeft, 360, 855, 975);
    }
    if (first || s.questionBold != shown_.questionBold) {
        setFontOf(questionBox, 9.75, s.questionBold);
        setFontOf(secondQuestionBox, 9.75, s.questionBold);
    }

    questionBox->setVisible(s.questionVisible);
    passageBox->setVisible(s.passageVisible);
    secondQuestionBox->setVisible(s.secondQuestionVisible);
    // Only the fifth circle's visibility follows the layout here. That fifth choice box is not
    // hidden, and its text comes from `answerTexts[4]`.
    answerCircles[4]->setVisible(s.circleEVisible);
    rectangleFigure->setVisible(s.rectangleFigureVisible);
    circleFigure->setVisible(s.circleFigureVisible);
    figurePicture->setVisible(s.pictureVisible);
    rectangleFigure->setFill(s.rectangleFigureFill);
    circleFigure->setFill(s.circleFigureFill);

    widgets::setText(passageBox, s.passage);
    if (first || s.secondQuestionText != shown_.secondQuestionText || s.columnA != shown_.columnA ||
        s.columnB != shown_.columnB) {
        showComparison(secondQuestionBox, s.secondQuestionText, s.columnA, s.columnB);
        // With stem "Which is greater?", A "x" and B "y", a screen reader hears "Which is greater?
        // Compare Column A, x, with Column B, y.". Without columns the description is empty.
        secondQuestionBox->setAccessibleDescription(
            s.columnA.isEmpty() && s.columnB.isEmpty()
                ? QString()
                : QStringLiteral("%1 Compare Column A, %2, with Column B, %3.")
                      .arg(widgets::displayText(s.secondQuestionText), s.columnA, s.columnB));
    }
    figurePicture->setSource(s.figure);
    widgets::setText(questionBox, s.questionText);
    // Kept so that the next call can place and format only what differs from this layout.
    shown_ = s;
}

void QuestionView::clearCircles()
{
    // Auto-exclusion is turned off for a moment, because an exclusive radio button that is checked
    // cannot be unchecked by `setChecked(false)`.
    for (QRadioButton* c : answerCircles) {
        c->setAutoExclusive(false);
        c->setChecked(false);
        c->setAutoExclusive(true);
    }
}

void QuestionView::showChosen(int answer)
{
    if (answer < 1 || answer > 5)
        return;
    // The blocker silences `toggled`, so showing an answer does not emit `chosen`. An answer
    // outside 1 to 5, such as 0, leaves the circles as they are.
    const QSignalBlocker quiet(answerCircles[answer - 1]);
    answerCircles[answer - 1]->setChecked(true);
}

bool QuestionView::eventFilter(QObject* watched, QEvent* event)
{
    // A left click on an answer's text chooses it, as a click on its circle does. A right click
    // or a drag that selects text does not.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int c = 0; c < 5; ++c) {
            if (watched != choiceBoxes[c]->viewport())
                continue;
            // A press or release of any other button forgets a pending press, so it cannot
            // complete a click.
            if (mouse->button() != Qt::LeftButton) {
                choicePress_.reset();
            } else if (event->type() == QEvent::MouseButtonPress) {
                choicePress_ = ChoicePress{c, mouse->position()};
            } else {
                // The release counts as a click only if it follows a left press in the same choice
                // box and moved less than the drag distance, with no text selected. For example,
                // with a drag distance of 10, a move of 2 and 3 pixels sums to 5 and counts.
                const bool click =
                    choicePress_ && choicePress_->choice == c &&
                    (mouse->position() - choicePress_->at).manhattanLength() < QApplication::startDragDistance() &&
                    !choiceBoxes[c]->textCursor().hasSelection();
                choicePress_.reset();
                // Clicking the circle emits its `clicked` signal, and so `chosen`. A hidden
                // circle, such as E when the layout hides it, cannot be chosen through its text.
                if (click && answerCircles[c]->isVisible())
                    answerCircles[c]->click();
            }
            break;
        }
    }
    // The event always goes on, so the text box still handles presses, selection and scrolling.
    return QObject::eventFilter(watched, event);
}
