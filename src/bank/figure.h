#pragma once
// The pictures of the math banks: SVG files compiled into the program beside the banks, one per
// test of a math kind, shown at question 9 of every tier and with its explanation.

#include <QByteArray>
#include <QString>

// The resource of the picture of test `testnumber` of kind `testkind`; empty for a kind without
// one. Whether the program carries it is for the caller to see (QFile::exists).
QString figureResource(int testkind, int testnumber);

// What a screen reader says of a picture: the SVG's <title> and <desc>, joined into sentences.
QString figureDescription(const QByteArray& svg);
