#pragma once
// The check of a problem-solving item, shared by the math banks' tests: its choices read as
// numbers or expressions (between the check's prefix and suffix), the keyed one equal to the
// check's value at every point of its variables and no other, in increasing order when numeric,
// and a stated rectangle of the drawn shapes' proportions.

#include "exactmath.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace solvecheck {

using exact::Bindings;
using exact::Rational;
using exact::Value;

// The design sizes of the two shapes on the test screen, in twips: a rectangle 855 wide and
// 495 tall, and a circle of diameter 855 centred on its top edge, so a semicircle stands on it.
inline constexpr int shapeWidth = 855;
inline constexpr int shapeHeight = 495;
// The picture box of question 9, in twips.
inline constexpr int pictureWidth = 2295;
inline constexpr int pictureHeight = 1215;
// Where the picture box stands, and the top of the question box beneath it, in twips.
inline constexpr int pictureTop = 360;
inline constexpr int questionTopUnderPicture = 1400;

// What keeps a picture from reading at 100 %: labels under 11 pixels high (the choices' 8.25
// points) once the view box is fitted to the picture box, or anything drawn within 100 twips of the
// question's first line (a label's baseline, a shape's lowest point).
inline QStringList figureLayoutProblems(const QByteArray& svgText)
{
    QXmlStreamReader svg(svgText);
    QStringList v;
    double rootFont = 0, scale = 0, lowest = 0, boxWidth = 0, boxHeight = 0;
    const auto number = [](const QXmlStreamAttributes& a, const char* name) {
        return a.value(QLatin1String(name)).toDouble();
    };
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = svg.attributes();
        const auto name = svg.name();
        if (name == QLatin1String("svg")) {
            const QStringList vb = a.value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '));
            boxWidth = vb.value(2).toDouble();
            boxHeight = vb.value(3).toDouble();
            scale = boxWidth > 0 ? pictureWidth / 15.0 / boxWidth : 0;
            rootFont = number(a, "font-size");
        } else if (name == QLatin1String("text")) {
            const double size = a.hasAttribute(QLatin1String("font-size")) ? number(a, "font-size") : rootFont;
            const QString text = svg.readElementText();
            if (size * scale < 11)
                v << QStringLiteral("label %1 is %2 pixels high at 100 %").arg(text).arg(size * scale);
            lowest = std::max(lowest, number(a, "y"));
        } else if (name == QLatin1String("rect")) {
            if (!(number(a, "width") == boxWidth && number(a, "height") == boxHeight))  // the background
                lowest = std::max(lowest, number(a, "y") + number(a, "height"));
        } else if (name == QLatin1String("line")) {
            lowest = std::max({lowest, number(a, "y1"), number(a, "y2")});
        } else if (name == QLatin1String("polygon") || name == QLatin1String("polyline")) {
            for (const QString& point : a.value(QLatin1String("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                lowest = std::max(lowest, point.section(QLatin1Char(','), 1, 1).toDouble());
        }
    }
    if (svg.hasError())
        v << svg.errorString();
    const double limit = (questionTopUnderPicture - 100 - pictureTop) * boxHeight / pictureHeight;
    if (lowest > limit)
        v << QStringLiteral("drawn down to %1, within 100 twips of the question (%2)").arg(lowest).arg(limit);
    return v;
}

inline Bindings bindingsOf(const QJsonObject& o)
{
    Bindings b;
    for (auto it = o.begin(); it != o.end(); ++it)
        b[it.key()] = exact::evaluate(it.value().toString());
    return b;
}

inline QStringList unknownFields(const QJsonObject& o, const QStringList& known)
{
    QStringList v;
    for (const QString& k : o.keys())
        if (!known.contains(k))
            v << QStringLiteral("unknown check field \"%1\"").arg(k);
    return v;
}

inline QStringList checkProblemSolving(const QJsonObject& e, const QJsonObject& check, int key)
{
    QStringList v = unknownFields(check, {QStringLiteral("value"), QStringLiteral("vars"), QStringLiteral("prefix"),
                                          QStringLiteral("suffix"), QStringLiteral("figure")});
    const QString prefix = check.value(QLatin1String("prefix")).toString();
    const QString suffix = check.value(QLatin1String("suffix")).toString();
    const QJsonArray choiceArray = e.value(QLatin1String("choices")).toArray();
    QStringList numbers;
    for (int c = 0; c < choiceArray.size(); ++c) {
        const QString text = choiceArray[c].toString();
        if (!text.startsWith(prefix) || !text.endsWith(suffix) || text.size() <= prefix.size() + suffix.size()) {
            v << QStringLiteral("choice %1 \"%2\" is not %3…%4").arg(QChar('A' + c)).arg(text, prefix, suffix);
            return v;
        }
        numbers << text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
    }
    if (numbers.size() != 5)
        return v << QStringLiteral("five choices needed");

    std::vector<Bindings> points;
    for (const QJsonValue& p : check.value(QLatin1String("vars")).toArray())
        points.push_back(bindingsOf(p.toObject()));
    const bool numeric = points.empty();
    if (numeric)
        points.emplace_back();

    // values[point][choice]; the check's value at each point
    std::vector<std::vector<Value>> values;
    std::vector<Value> wanted;
    for (const Bindings& b : points) {
        wanted.push_back(exact::evaluate(check.value(QLatin1String("value")).toString(), b));
        std::vector<Value> row;
        for (const QString& n : numbers)
            row.push_back(exact::evaluate(n, b));
        values.push_back(row);
    }
    const auto sameEverywhere = [&](auto valueA, auto valueB) {
        for (std::size_t p = 0; p < points.size(); ++p)
            if (!(valueA(p) == valueB(p)))
                return false;
        return true;
    };
    for (int c = 0; c < 5; ++c) {
        const bool equal = sameEverywhere([&](std::size_t p) { return values[p][c]; },
                                          [&](std::size_t p) { return wanted[p]; });
        if (c == key && !equal)
            v << QStringLiteral("the keyed choice %1 \"%2\" is %3, the check computes %4")
                     .arg(QChar('A' + c))
                     .arg(numbers[c], values[0][c].toString(), wanted[0].toString());
        if (c != key && equal)
            v << QStringLiteral("choice %1 \"%2\" has the keyed value too").arg(QChar('A' + c)).arg(numbers[c]);
        for (int d = c + 1; d < 5; ++d)
            if (sameEverywhere([&](std::size_t p) { return values[p][c]; }, [&](std::size_t p) { return values[p][d]; }))
                v << QStringLiteral("choices %1 and %2 have the same value").arg(QChar('A' + c)).arg(QChar('A' + d));
    }
    if (numeric)
        for (int c = 0; c + 1 < 5; ++c)
            if (exact::compare(values[0][c], values[0][c + 1]) >= 0)
                v << QStringLiteral("choices %1 and %2 are not in increasing order").arg(QChar('A' + c)).arg(QChar('B' + c));

    if (check.contains(QLatin1String("figure"))) {
        // The stated rectangle must have the drawn shape within 2%: |w/h − 855/495| ≤ 2% of 855/495.
        const QJsonObject figure = check.value(QLatin1String("figure")).toObject();
        const Value w = exact::evaluate(figure.value(QLatin1String("width")).toString());
        const Value h = exact::evaluate(figure.value(QLatin1String("height")).toString());
        const Value drawn = Value(Rational(shapeWidth, shapeHeight));
        const Value off = (w / h - drawn) * Value(Rational(50));
        if (exact::compare(off, drawn) > 0 || exact::compare(-off, drawn) > 0)
            v << QStringLiteral("a %1 by %2 rectangle is not the drawn one's shape").arg(w.toString(), h.toString());
    }
    return v;
}

}  // namespace solvecheck
