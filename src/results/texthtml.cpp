/*
 * Turns a composed text into HTML line by line. Lines holding a tab become rows of a table, and
 * the first tab line of each run opens the table and is its heading row. Other lines are escaped,
 * joined by <br>, and keep their double blanks visible; the first such line after a run closes the
 * table.
 */
#include "texthtml.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// One table cell: the first column flush left, the others flush right with a 16px gap. A heading
// cell is underlined only when it has text.
QString cellHtml(const QString& cell, bool heading, bool first)
{
    const QString text = heading && !cell.isEmpty() ? QStringLiteral("<u>%1</u>").arg(cell.toHtmlEscaped())
                                                    : cell.toHtmlEscaped();
    return QStringLiteral("<td align='%1'%2>%3</td>")
        .arg(first ? QStringLiteral("left") : QStringLiteral("right"),
             first ? QString() : QStringLiteral(" style='padding-left:16px'"), text);
}

}  // namespace

QString textAsHtml(const QString& composed)
{
    // Any of four break forms parts lines. Because \r\n is tried before \r and \n, a CR LF pair
    // counts as one break, not two with an empty line between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n\r|\r|\n"));
    const QStringList lines = composed.split(lineBreak);
    QString h;
    bool inTable = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.contains(QLatin1Char('\t'))) {
            const bool heading = !inTable;
            if (heading)
                h += QStringLiteral("<table cellspacing='0' cellpadding='1'>");
            inTable = true;
            h += QStringLiteral("<tr>");
            const QStringList cells = line.split(QLatin1Char('\t'));
            for (int c = 0; c < cells.size(); ++c)
                h += cellHtml(cells[c], heading, c == 0);
            h += QStringLiteral("</tr>");
            continue;
        }
        if (inTable)
            h += QStringLiteral("</table>");
        else if (i > 0)
            h += QStringLiteral("<br>");
        inTable = false;
        // Blanks that part a line's pieces ("B, right   Right answer: B") stay as wide as in the text.
        h += line.toHtmlEscaped().replace(QStringLiteral("  "), QStringLiteral(" &nbsp;"));
    }
    if (inTable)
        h += QStringLiteral("</table>");
    return h;
}
