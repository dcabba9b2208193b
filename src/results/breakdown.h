#pragma once
// Where a section's points went: the answers by question type and by difficulty tier (asked,
// right, the share right, the mean time ratio against the pace) and the longest run of wrong
// answers. Plain logic from the record, so it serves a finished section, a reviewed saved test
// and an opened attempt alike; the answer page draws it.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct SharedRecord;

// The type of the question at `position` of a section of `testkind`, asked from tier `tier`
// (0 easiest): one table per section kind.
QString questionType(int testkind, int position, int tier);

// The difficulty tier a bank index comes from: 0 easy, 1 medium, 2 hard (3 hardest where a kind
// has four tiers).
int tierOf(int bankIndex, int qcount);
QString tierName(int tier);
// The question types of a section kind, in the order they first come in its positions.
QStringList typesOf(int testkind);

// The share right in whole percent, rounded; 0 when nothing was asked.
inline int percentRight(int right, int asked)
{
    return asked > 0 ? (100 * right + asked / 2) / asked : 0;
}

struct BreakdownLine {
    QString name;
    int asked = 0;   // confirmed answers of this line
    int right = 0;
    double ratioSum = 0;
    int percent() const { return percentRight(right, asked); }
    std::optional<double> meanRatio() const
    {
        return asked > 0 ? std::optional<double>(ratioSum / asked) : std::nullopt;
    }
};

struct Breakdown {
    std::vector<BreakdownLine> byType;  // in the order the types first come in the section
    std::vector<BreakdownLine> byTier;  // the tiers answers came from, easiest first
    int longestWrongRun = 0;
    int longestWrongRunFrom = 0;        // its first position
    const BreakdownLine* weakestType() const;  // lowest share right; of equals, the most asked
};

// One answer as the breakdown counts it: its number in the order asked (a section's position, a
// practice question's place), its type, its tier, whether it was right and its time ratio.
struct BreakdownMark {
    int number = 0;
    QString type;
    int tier = 0;
    bool right = false;
    double ratio = 0;
};

// Counts answers given in the order they were asked.
Breakdown breakdownOf(const std::vector<BreakdownMark>& marks);
// Counts a section's confirmed answers (positions before qnum); the question on screen when the
// section ended is not one.
Breakdown breakdownOf(const SharedRecord& m);

// In words, for a screen reader: "Antonyms: 2 of 6 right, your weakest type; Reading
// comprehension: 9 of 11 right. ..."
QString breakdownSummary(const Breakdown& b);

// As a table of text, for printing (CR LF breaks).
QString breakdownText(const Breakdown& b);
// As printed: the same tables as rich text, whose columns line up whatever the font.
QString breakdownHtml(const Breakdown& b);
