#pragma once
// Positions, sizes and font sizes of the screens are designed in twips (1/1440 inch). This is the
// one place they become pixels: 15 twips to a logical pixel, the classic 96-dpi desktop. Qt maps
// logical pixels to device pixels itself on high-density screens, and fonts are sized in the same
// pixels so that every text keeps the room its box was designed with.

#include <QRect>

namespace twips {
inline constexpr double perPixel = 15.0;

int toPx(double twips);
double fromPx(int pixels);
QRect rect(double left, double top, double width, double height);
// Font size in points (1 pt = 20 twips) to pixels.
int fontPx(double points);
}  // namespace twips
