#pragma once
// Practice: questions of the test's bank chosen by type and by what the history says of them,
// asked one at a time with no adaptive rule and no section clock. Each answer is checked at once
// (right or wrong, the right answer, the explanation, the time against the pace's allotment for
// the item's position) and kept in the history's practice table. Plain logic: the practice
// screen draws it.

#include "history/practicehistory.h"
#include "results/breakdown.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct SharedRecord;

// Which of the test's items are offered.
enum class PracticeScope {
    All,         // every item of the test
    Missed,      // answered wrong, in a section or in practice, and not right since
    NeverAsked,  // never answered, in a section or in practice
};

// A bank item of the record's test, as a section would ask it.
struct PracticeItem {
    int index = 0;
    int position = 0;  // positionOf(index, qcount)
    int tier = 0;      // tierOf(index, qcount)
    QString type;      // questionType(testkind, position, tier)
    QString level;     // difficultyLevel(rated difficulty, tier)
};

// The levels Practice offers, easiest first: "Easy", "Medium", "Hard".
QStringList difficultyLevels();
// The level of an item by its rated difficulty: Easy 1 and 2, Medium 3, Hard 4 and 5. An item
// without a rating (0) takes its tier's: the lowest Easy, the next Medium, any higher Hard.
QString difficultyLevel(int rating, int tier);

// Every item of the record's test (its bank loaded by loadbank), in bank order.
std::vector<PracticeItem> bankItems(const SharedRecord& m);

// The items of `bank` of the chosen types and levels in `scope` by the history's `marks`, those
// not answered for the longest time first (the never answered first, in bank order), `count` at
// most (0: every one).
std::vector<PracticeItem> practiceItems(const std::vector<PracticeItem>& bank, const QStringList& types,
                                        const QStringList& levels, PracticeScope scope, const std::vector<ItemMark>& marks, int count);

struct PracticeResult {
    PracticeItem item;
    int yourans = 0;
    int rightans = 0;
    int seconds = 0;   // from the question's showing to Check
    int allotted = 0;  // the pace's seconds for the item's position
    double ratio = 0;  // seconds over allotted, in whole tenths
    bool right() const { return yourans != 0 && yourans == rightans; }
};

// One practice run: its questions in order, the one on screen, its chosen answer, and the
// results of those checked.
class PracticeSession {
public:
    explicit PracticeSession(std::vector<PracticeItem> items = {}) : items_(std::move(items)) {}

    int size() const { return static_cast<int>(items_.size()); }
    int number() const { return current_ + 1; }  // of the question on screen, from 1
    bool finished() const { return current_ >= size(); }
    const PracticeItem& item() const { return items_[current_]; }

    // The first question is on screen from `now` (the seam's clock).
    void start(double now);
    // Chooses answer 1..5 (A..E) of the question on screen; nothing once it is checked.
    void choose(int answer);
    std::optional<int> chosen() const { return chosen_; }
    bool checked() const { return checked_; }
    // Marks the chosen answer by the record's bank, its time the clock's since the question
    // showed against the allotment of the record's pace; nothing when no answer is chosen or it
    // was checked already.
    std::optional<PracticeResult> check(const SharedRecord& m, double now);
    // The next question, on screen from `now`; false when that was the last.
    bool next(double now);

    const std::vector<PracticeResult>& results() const { return results_; }
    // The checked answers by type and by difficulty, numbered in the order asked.
    Breakdown breakdown() const;

private:
    std::vector<PracticeItem> items_;
    std::vector<PracticeResult> results_;
    int current_ = 0;
    double shownAt_ = 0;
    std::optional<int> chosen_;
    bool checked_ = false;
};

// What Check shows: right or wrong, the right answer, the time against the allotment and the
// explanation (CR LF breaks).
QString checkedText(const SharedRecord& m, const PracticeResult& r);
// "7 of 10 right. Mean time 0:41 a question, 0.8 of the time allotted."
QString practiceSummary(const std::vector<PracticeResult>& results);
// A checked answer as the history keeps it.
PracticeAnswer practiceAnswer(const SharedRecord& m, const PracticeResult& r, const QDateTime& answered);
