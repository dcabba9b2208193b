#pragma once
// The GRE Analytical banks read straight from the source tree: a build's resources carry only the
// banks it runs, and these are checked whatever the build carries.

#include "banktexts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace analyticalbank {

inline QString sourcePath(const QString& relative) { return QStringLiteral(CAT_SOURCE_DIR "/") + relative; }
// The analytical tests whose banks are written, by number.
inline const std::vector<int>& tests()
{
    static const std::vector<int> written = {1, 2, 3};
    return written;
}
inline QString fileName(int test) { return QStringLiteral("gre_analytical_%1.json").arg(test); }
inline QString bankPath(int test) { return sourcePath(QStringLiteral("src/bank/") + fileName(test)); }

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QJsonObject root(int test) { return QJsonDocument::fromJson(readFile(bankPath(test))).object(); }
inline QJsonArray entries(int test) { return root(test).value(QLatin1String("entries")).toArray(); }

constexpr int tierSize = 35;
inline int positionOf(int index) { return (index - 1) % tierSize + 1; }
inline int tierOf(int index) { return (index - 1) / tierSize; }

using Text = banktexts::Text;
// Every text of the bank that a screen or a screen reader may show.
inline std::vector<Text> texts(int test) { return banktexts::bankTexts(root(test)); }

}  // namespace analyticalbank
