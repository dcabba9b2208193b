#pragma once
// The check of a data table in a math item's stem, shared by the math banks' tests. A table is a
// caption line, a heading row and two rows or more whose cells are parted by tabs (the screens
// line them up in columns), the question on a line after it. A row short of a cell would show as
// a broken table, and rows written as loose "label: value" lines as no table at all.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tablecheck {

inline QStringList problems(const QString& stem)
{
    static const QRegularExpression looseRow(QStringLiteral("^[^:(\\s][^:]*: \\S"));
    const QStringList lines = stem.split(QLatin1Char('\n'));
    QStringList v;
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (looseRow.match(lines[i]).hasMatch() && looseRow.match(lines[i + 1]).hasMatch()) {
            v << QStringLiteral("rows written as \"label: value\" lines: \"%1\"").arg(lines[i]);
            break;
        }
    const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral(".*\\t.*")));
    if (first < 0)
        return v;
    qsizetype last = first;
    while (last + 1 < lines.size() && lines[last + 1].contains(QLatin1Char('\t')))
        ++last;
    if (first < 1 || lines[first - 1].isEmpty() || lines[first - 1].endsWith(QLatin1Char(':')))
        v << QStringLiteral("a table opens with a caption line");
    if (last - first < 2)
        v << QStringLiteral("a table has a heading row and two rows or more");
    const qsizetype cells = lines[first].count(QLatin1Char('\t')) + 1;
    for (qsizetype i = first; i <= last; ++i)
        if (lines[i].count(QLatin1Char('\t')) + 1 != cells || lines[i].split(QLatin1Char('\t')).contains(QString()))
            v << QStringLiteral("row \"%1\" does not fill the heading's %2 cells").arg(lines[i]).arg(cells);
    for (qsizetype i = last + 1; i < lines.size(); ++i)
        if (lines[i].contains(QLatin1Char('\t')))
            v << QStringLiteral("a second table");
    if (last + 1 >= lines.size())
        v << QStringLiteral("the question follows the table on a line of its own");
    return v;
}

}  // namespace tablecheck
