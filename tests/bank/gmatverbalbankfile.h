#pragma once
// The GMAT Verbal bank read straight from the source tree: a build's resources carry only the
// banks it runs, and this one is checked whatever the build carries.

#include "banktexts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace gmatverbalbank {

inline QString sourcePath(const QString& relative) { return QStringLiteral(CAT_SOURCE_DIR "/") + relative; }
inline QString bankPath() { return sourcePath(QStringLiteral("src/bank/gmat_verbal_1.json")); }

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QJsonObject root() { return QJsonDocument::fromJson(readFile(bankPath())).object(); }
inline QJsonArray entries() { return root().value(QLatin1String("entries")).toArray(); }

constexpr int tierSize = 41;
inline int positionOf(int index) { return (index - 1) % tierSize + 1; }
inline int tierOf(int index) { return (index - 1) / tierSize; }

// The three question types by position, the same in every tier: reading comprehension in the four
// passage groups, sentence correction in four runs of three, critical reasoning everywhere else.
enum class Type { Reasoning, Reading, Grammar };
constexpr int groups[4][2] = {{2, 4}, {12, 15}, {22, 25}, {32, 34}};
inline int groupOf(int position)
{
    for (const auto& g : groups)
        if (position >= g[0] && position <= g[1])
            return g[0];
    return 0;
}
inline Type typeAt(int position)
{
    if (groupOf(position))
        return Type::Reading;
    const int inTen = (position - 1) % 10 + 1;
    return inTen >= 8 && inTen <= 10 ? Type::Grammar : Type::Reasoning;
}

using Text = banktexts::Text;
// Every text of the bank that a screen or a screen reader may show.
inline std::vector<Text> texts() { return banktexts::bankTexts(root()); }

}  // namespace gmatverbalbank
