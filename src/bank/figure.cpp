#include "figure.h"
#include "state/testkinds.h"

#include <QXmlStreamReader>

QString figureResource(int testkind, int testnumber)
{
    const char* stem = validKind(testkind) ? profileOf(testkind).figureStem : nullptr;
    if (!stem || testnumber < 1)
        return {};
    return QStringLiteral(":/figures/%1_%2_q9.svg").arg(QLatin1String(stem)).arg(testnumber);
}

QString figureDescription(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    QString title, desc;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // The picture's own title and description, children of the root: not those of a part.
            if (depth == 2 && xml.name() == QLatin1String("title") && title.isEmpty()) {
                title = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                --depth;
            } else if (depth == 2 && xml.name() == QLatin1String("desc") && desc.isEmpty()) {
                desc = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                --depth;
            }
        }
    }
    if (xml.hasError())
        return {};
    const auto sentence = [](QString t) {
        if (!t.isEmpty() && !t.endsWith(QLatin1Char('.')))
            t += QLatin1Char('.');
        return t;
    };
    title = sentence(title);
    desc = sentence(desc);
    return title.isEmpty() ? desc : desc.isEmpty() ? title : title + QLatin1Char(' ') + desc;
}

QByteArray shapesSvg(bool circle)
{
    // The answer page's places in twips, from the circle's top left: the circle 855 wide in a
    // place 975 high, the rectangle 855 x 495 from 480 down; the fill is the page's.
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-8 52 871 931' width='871' height='931'>"
                     "<title>Figure</title>";
    if (circle)
        svg += "<desc>A semicircle standing on the top side of a rectangle.</desc>"
               "<circle cx='427.5' cy='487.5' r='427.5' fill='#8080ff' stroke='black' stroke-width='15'/>";
    else
        svg += "<desc>A rectangle.</desc>";
    svg += "<rect x='0' y='480' width='855' height='495' fill='#8080ff' stroke='black' stroke-width='15'/></svg>";
    return svg;
}
