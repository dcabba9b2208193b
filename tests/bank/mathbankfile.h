#pragma once
// The GRE Math banks read straight from the source tree: a build's resources carry only the banks
// it runs, and these are checked whatever the build carries.

#include "banktexts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace mathbank {

inline QString sourcePath(const QString& relative) { return QStringLiteral(CAT_SOURCE_DIR "/") + relative; }
// The tests of the series whose banks are written: 1, 2 and 3.
constexpr int tests[] = {1, 2, 3};
inline QString bankPath(int test) { return sourcePath(QStringLiteral("src/bank/gre_math_%1.json").arg(test)); }
// Only test 1 shows a picture (at position 9); tests 2 and 3 show none.
inline QString figurePath() { return sourcePath(QStringLiteral("src/bank/figures/gre_math_1_q9.svg")); }

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QJsonArray entries(int test)
{
    return QJsonDocument::fromJson(readFile(bankPath(test))).object().value(QLatin1String("entries")).toArray();
}

constexpr int tierSize = 28;
inline int positionOf(int index) { return (index - 1) % tierSize + 1; }
// Quantitative comparisons stand where the screen shows the second question box and hides E.
inline bool isComparison(int index) { return positionOf(index) % 8 == 0; }

// The positions where the screen draws the two shapes, or the rectangle alone, for a test: the
// item there states the rectangle it stands for. Test 3 keeps the ordinary layout at 2 and 9.
inline bool showsShapes(int test, int position)
{
    return position == 2 ? test == 1 || test == 2 : position == 9 && test == 2;
}
// The question box is shortened beneath the figure at these positions.
inline bool shortQuestionBox(int test, int position)
{
    return test == 1 ? position == 2 || position == 9 : test == 2 && position == 2;
}

using Text = banktexts::Text;
// Every text of an entry that a screen or a screen reader may show.
inline std::vector<Text> textsOf(const QJsonObject& e) { return banktexts::entryTexts(e); }

}  // namespace mathbank
