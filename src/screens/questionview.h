#pragma once
// A question as the test screen lays it out: the question and its second part, the passage, the
// figures, the answer circles and the choices' texts, standing on a screen's canvas and placed by
// a QuestionLayout (src/runner/layout.*). The test screen and the practice screen show their
// questions with it, so that a question looks the same in both.

#include "runner/layout.h"

#include <QObject>
#include <QPointF>

#include <array>
#include <optional>

class QPlainTextEdit;
class QTextEdit;
class QRadioButton;
class QWidget;
namespace widgets {
class FigureView;
class Shape;
}

// A read-only box of the question's texts: the designed sans serif, without a border when
// `border` is false; text that does not fit scrolls.
QPlainTextEdit* questionTextBox(QWidget* parent, const char* name, double points, bool bold, bool border);

class QuestionView : public QObject {
    Q_OBJECT
public:
    // The controls, made on `canvas` in the stacking order of the test screen.
    explicit QuestionView(QWidget* canvas);

    widgets::Shape* circleFigure;
    widgets::Shape* rectangleFigure;  // above the circle, which shows as a semicircle on its top
    widgets::FigureView* figurePicture;
    QPlainTextEdit* passageBox;
    // A comparison: its stem, and beneath it Column A and Column B side by side, centred.
    QTextEdit* secondQuestionBox;
    QPlainTextEdit* questionBox;
    std::array<QRadioButton*, 5> answerCircles;  // A to E
    std::array<QPlainTextEdit*, 5> choiceBoxes;  // the texts of choices A to E

    // Shows a layout; only what differs from what the controls show is set, so that a repeated
    // tick repaints nothing and a scrolled passage stays where the student left it.
    void apply(const QuestionLayout& s);
    // No circle chosen.
    void clearCircles();
    // The circle of an answer chosen earlier (1..5), checked without choosing it again.
    void showChosen(int answer);

Q_SIGNALS:
    // Answer 1..5 (A..E) chosen: a click on its circle or on its text, or a screen reader's toggle.
    void chosen(int answer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ChoicePress {
        int choice;
        QPointF at;
    };
    std::optional<ChoicePress> choicePress_;  // a left press on an answer's text, until its release
    QuestionLayout shown_;                    // what the controls show
    bool applied_ = false;
};
