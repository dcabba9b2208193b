#pragma once
// The explanation viewer: what the answer page's explanation button N (1 to 41) shows in its text
// area, and what else it changes. One routine serves all 41 buttons; a table gives what each
// member does differently by test kind and test number.

#include "bank/figure.h"

#include <QString>

#include <optional>
#include <vector>

struct SharedRecord;

struct ExplanationView {
    QString text;           // the text for the explanation box
    double boxTop = 240;    // the explanation box's place (moved down to uncover a figure)
    double boxHeight = 6615;
    // Figures: a value shows or hides them; nothing leaves them as they are.
    std::optional<bool> rectangleFigure, circleFigure, picture;
};

// Composes button N's view from the record (askedindex, yourletter, the bank, parabreak), and
// closes the help display: helpshown 0, parabreak CR LF.
ExplanationView composeExplanation(SharedRecord& m, int n);

// The figures an explanation uncovers on the answer page (its box moves down for them), and so
// prints with: the shapes above question 2's and the picture above question 9's, of the math tests
// that have them.
struct ExplanationFigures {
    bool rectangle = false, circle = false, picture = false;
    bool any() const { return rectangle || circle || picture; }
};
ExplanationFigures explanationFigures(int testkind, int testnumber, int position);

// What a print of the section says at its top: the section, the test, the date, the score and
// its percentile, on one line ("Section: GRE Math   Test: 1   Date: 14 December 2026   Score:
// 640   Percentile: 71%"). The date comes as the student reads it.
QString sectionHeading(const SharedRecord& m, const QString& date);

// The review sheet a student takes away: every question asked, in order, with its passage once
// before its group, its choices, the student's and the right answer, its time against the pace
// and its explanation. Plain text with CR LF breaks, for printing.
QString reviewSheet(const SharedRecord& m);

// The review sheet as it is printed: the same questions as rich text, with the section's heading
// as a table at its top, each wrong answer marked, and the figures of the questions that have
// them (their pictures, named in the text, go into `figures`).
QString reviewSheetHtml(const SharedRecord& m, const QString& date, std::vector<DocumentFigure>* figures);
