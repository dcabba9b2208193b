#pragma once
// Deciding a data sufficiency key by enumeration. An item's check names its unknowns with finite
// domains (the integers or the grid of fractions its stem allows, wide enough to hold every case
// that matters), the conditions the stem gives, the question (a value to find, or a relation to
// answer yes or no) and each statement as conditions. Over every assignment that meets the
// stem's conditions and a statement, the question must have one answer for that statement to be
// sufficient: two assignments with different answers prove it is not.
//
// "check" of a data sufficiency entry:
//   "vars": {"x": "−10..10"}          integers from −10 to 10; "1/2..6 by 1/2" a grid of fractions;
//                                     ["2", "3.5"] a list of values, ["1..9", "√50"] both
//   "given": ["x > 0"]                relations the stem states (each may be "r1 or r2")
//   "value": "x + y"  or  "ask": "x > y"
//   "statement1": [...], "statement2": [...]

#include "exactmath.h"

#include <QJsonObject>
#include <QStringList>

#include <set>

namespace sufficiency {

struct Answers {
    std::set<QString> values;  // the question's answers over the admissible assignments
    QString witness;           // two assignments with different answers, when there are two
    bool sufficient() const { return values.size() == 1; }
};

struct Decision {
    Answers stemOnly, first, second, both;
    QChar letter;  // A to E in the order of the five fixed choices
};

// Throws exact::MathError for a malformed check, a domain too large to enumerate, or a
// statement no assignment meets.
Decision decide(const QJsonObject& check);

// The letter for the sufficiency of (1) alone, (2) alone, and both together.
QChar letterFor(bool first, bool second, bool both);

}  // namespace sufficiency
