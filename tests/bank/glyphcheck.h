#pragma once
// What the glyph tests of the banks share: whether the screen's font can draw a character, and
// whether a text fits a box of the designed layout.

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRawFont>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

// Whether the font itself has the character: QFontMetrics alone may answer for a fallback font
// the screen would substitute, so the face's own character map (QRawFont) must agree.
inline bool drawable(const QFont& font, char32_t c)
{
    return QFontMetrics(font).inFontUcs4(c) && QRawFont::fromFont(font).supportsCharacter(c);
}

// Boxes of the layouts in twips, at 15 twips a pixel (96 dpi), where 9.75 and 8.25 points are 13
// and 11 pixels; box and font scale together on any screen, so the design size decides.
inline constexpr double twipsPerPixel = 15;
// A text box's document margin and frame, on both sides together.
inline constexpr double boxMargin = 10;

inline bool fits(const QString& text, int fontPixels, double widthTwips, double heightTwips)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(fontPixels);
    font.setBold(true);  // wide screens show the question and choices in bold, which runs longer
    const QRectF room(0, 0, widthTwips / twipsPerPixel - boxMargin, 1e6);
    const QRectF used = QFontMetricsF(font).boundingRect(room, Qt::TextWordWrap, text);
    return used.width() <= room.width() && used.height() <= heightTwips / twipsPerPixel - boxMargin;
}

// Every character of `texts` (each with its `where` and `text`) that `font` cannot draw, once a
// text, said with where it stands.
template <typename Texts>
QStringList missingGlyphs(const QFont& font, const Texts& texts)
{
    QStringList missing;
    for (const auto& t : texts) {
        QSet<char32_t> reported;
        for (const char32_t c : t.text.toUcs4())
            if (c != U'\n' && !reported.contains(c) && !drawable(font, c)) {
                reported.insert(c);
                missing << QStringLiteral("%1: U+%2 %3")
                               .arg(t.where)
                               .arg(uint(c), 4, 16, QLatin1Char('0'))
                               .arg(QString::fromUcs4(&c, 1));
            }
    }
    return missing;
}
