#include "twips.h"

#include <cmath>

namespace twips {

int toPx(double t) { return static_cast<int>(std::lround(t / perPixel)); }

double fromPx(int pixels) { return pixels * perPixel; }

QRect rect(double left, double top, double width, double height)
{
    // Convert edges rather than sizes, so that neighbouring controls neither overlap nor gap.
    const int l = toPx(left), t = toPx(top);
    return {l, t, toPx(left + width) - l, toPx(top + height) - t};
}

int fontPx(double points) { return std::max(1, static_cast<int>(std::lround(points * 20.0 / perPixel))); }

}  // namespace twips
