#pragma once
// The pictures of the math banks: SVG files compiled into the program beside the banks, one per
// test of a math kind, shown at question 9 of every tier and with its explanation.

#include <QByteArray>
#include <QSize>
#include <QString>

// The resource of the picture of test `testnumber` of kind `testkind`; empty for a kind without
// one. Whether the program carries it is for the caller to see (QFile::exists).
QString figureResource(int testkind, int testnumber);

// What a screen reader says of a picture: the SVG's <title> and <desc>, joined into sentences.
QString figureDescription(const QByteArray& svg);

// The shapes of position 2, as the answer page draws them: a rectangle, with a circle behind it
// whose upper half stands on its top side (a semicircle surmounting it), or the rectangle alone.
QByteArray shapesSvg(bool circle);

// A picture in a printed document: drawn from its SVG at the printer's resolution into a box of
// `size` document pixels (96 to the inch), where the document's <img src> gives its name.
struct DocumentFigure {
    QString name;
    QString source;  // an SVG file or resource; or, when empty,
    QByteArray svg;  // the SVG itself
    QSize size;
};
