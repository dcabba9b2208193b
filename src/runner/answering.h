#pragma once
// Answer entry and the adaptive advance: choosing an answer, the double press of Next Question,
// the time and time ratio of each answer, the ability score and the tier of the next question.

struct SharedRecord;

// Records answer v (1..5 for A..E) at the current position and disarms Next Question.
void chooseAnswer(SharedRecord& m, int v);

enum class NextOutcome {
    NeedChoice,  // the clock is stopped or no answer is chosen: beep and ask for one
    Armed,       // first press: the button now reads "Confirm"
    Confirmed,   // second press: the answer is recorded and the next question comes
    Finished,    // the last question was confirmed: the section is over
};

// A press of Next Question. Reads m.elapsed, which the caller brings up to date first.
NextOutcome pressNext(SharedRecord& m);

// The seconds the pace in force allots to the question at `position`.
int allottedSeconds(const SharedRecord& m, int position);

// Time used over time allotted, cut to whole tenths (never below 0): 14 tenths are 1.4 exactly
// as the saved-test file writes it.
double timeRatio(int seconds, double allotted);

// The tier offset for an ability score.
int tierOffset(double ability, int qcount, int showbuy);
