#pragma once
// The explanation viewer: what the answer page's explanation button N (1 to 41) shows in its text
// area, and what else it changes. One routine serves all 41 buttons; a table gives what each
// member does differently by test kind and test number.

#include <QString>

#include <optional>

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

// The review sheet a student takes away: every question asked, in order, with its passage once
// before its group, its choices, the student's and the right answer, its time against the pace
// and its explanation. Plain text with CR LF breaks, for printing.
QString reviewSheet(const SharedRecord& m);
