#pragma once
// Every text of a bank file that a screen or a screen reader may show, each said with where it
// stands: what the banks' tests check for glyphs, spelling and stray characters.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace banktexts {

struct Text {
    QString where;
    QString text;
};

// An entry's stem, explanation, second part where it has one, and choices.
inline std::vector<Text> entryTexts(const QJsonObject& e)
{
    const QString at = QStringLiteral("index %1 ").arg(e.value(QLatin1String("index")).toInt());
    std::vector<Text> texts = {{at + QStringLiteral("stem"), e.value(QLatin1String("stem")).toString()},
                               {at + QStringLiteral("explanation"), e.value(QLatin1String("explanation")).toString()}};
    if (e.contains(QLatin1String("stem2")))
        texts.push_back({at + QStringLiteral("stem2"), e.value(QLatin1String("stem2")).toString()});
    const QJsonArray choices = e.value(QLatin1String("choices")).toArray();
    for (int c = 0; c < choices.size(); ++c)
        texts.push_back({at + QStringLiteral("choice %1").arg(QChar('A' + c)), choices[c].toString()});
    return texts;
}

// Every entry's texts, then the passages' paragraphs, of a bank file's root object.
inline std::vector<Text> bankTexts(const QJsonObject& root)
{
    std::vector<Text> all;
    for (const QJsonValue& v : root.value(QLatin1String("entries")).toArray()) {
        const std::vector<Text> texts = entryTexts(v.toObject());
        all.insert(all.end(), texts.begin(), texts.end());
    }
    const QJsonObject passages = root.value(QLatin1String("passages")).toObject();
    for (auto it = passages.begin(); it != passages.end(); ++it)
        for (const QJsonValue& p : it.value().toArray())
            all.push_back({QStringLiteral("passage ") + it.key(), p.toString()});
    return all;
}

}  // namespace banktexts
