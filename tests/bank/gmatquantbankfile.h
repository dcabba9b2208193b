#pragma once
// The GMAT Quantitative test 1 bank read straight from the source tree: a build's resources carry
// only the banks it runs, and this one is checked whatever the build carries.

#include "banktexts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace gmatquantbank {

inline QString sourcePath(const QString& relative) { return QStringLiteral(CAT_SOURCE_DIR "/") + relative; }
inline QString bankPath() { return sourcePath(QStringLiteral("src/bank/gmat_quantitative_1.json")); }
inline QString figurePath() { return sourcePath(QStringLiteral("src/bank/figures/gmat_quantitative_1_q9.svg")); }

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QJsonArray entries() { return QJsonDocument::fromJson(readFile(bankPath())).object().value(QLatin1String("entries")).toArray(); }

// The free test has four tiers of the section's 37 positions.
constexpr int tierSize = 37;
constexpr int tiers = 4;
inline int positionOf(int index) { return (index - 1) % tierSize + 1; }
inline int tierOf(int index) { return (index - 1) / tierSize; }

// The five answers of every data sufficiency item: the introduction's help in its order and
// words, without "to answer the question" and the closing "meaning that …", so that each fits
// two lines of an answer box.
inline const QStringList sufficiencyChoices = {
    QStringLiteral("Statement (1) ALONE is sufficient, but statement (2) alone is not sufficient."),
    QStringLiteral("Statement (2) ALONE is sufficient, but statement (1) alone is not sufficient."),
    QStringLiteral("Statements (1) and (2) TAKEN TOGETHER are sufficient, even though NEITHER statement BY ITSELF is sufficient."),
    QStringLiteral("Either statement BY ITSELF is sufficient."),
    QStringLiteral("Statements (1) and (2) TAKEN TOGETHER are NOT sufficient."),
};

inline bool isDataSufficiency(const QJsonObject& e)
{
    return e.value(QLatin1String("check")).toObject().contains(QLatin1String("statement1"));
}

using Text = banktexts::Text;
// Every text of an entry that a screen or a screen reader may show.
inline std::vector<Text> textsOf(const QJsonObject& e) { return banktexts::entryTexts(e); }

}  // namespace gmatquantbank
