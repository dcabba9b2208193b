#include "zoom.h"

#include <algorithm>
#include <cmath>

double fitFactor(const QSizeF& designed, const QSizeF& window)
{
    if (designed.isEmpty() || window.isEmpty())
        return 1.0;
    return std::max(1.0, std::min(window.width() / designed.width(), window.height() / designed.height()));
}

double scaleFactor(const Zoom& zoom, const QSizeF& designed, const QSizeF& window)
{
    return zoom.fit ? fitFactor(designed, window) : zoom.percent / 100.0;
}

Zoom zoomed(double shownFactor, int direction)
{
    // From the factor on screen to the next whole step in the chosen direction.
    const double steps = shownFactor * 100 / zoomStep;
    const int from = static_cast<int>(direction > 0 ? std::floor(steps + 1e-9) : std::ceil(steps - 1e-9));
    const int percent = std::clamp((from + (direction > 0 ? 1 : -1)) * zoomStep, zoomMin, zoomMax);
    return Zoom{false, percent};
}

std::optional<Zoom> parseZoom(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("fit"))
        return Zoom{};
    QString digits = t;
    if (digits.endsWith(QLatin1Char('%')))
        digits.chop(1);
    bool ok = false;
    const int percent = digits.toInt(&ok);
    if (!ok || percent < zoomMin || percent > zoomMax)
        return std::nullopt;
    return Zoom{false, percent};
}

QString zoomText(const Zoom& zoom)
{
    return zoom.fit ? QStringLiteral("fit") : QString::number(zoom.percent);
}
