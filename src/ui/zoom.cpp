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
    // The nearest step of the grid that changes the factor by a tenth or more: in to at least
    // the factor / 0.9, out to at most the factor x 0.9. A step in and a step out then return
    // where they began, and from a fitted 218 % the first step is never a change of 2 %.
    const double percent = shownFactor * 100;
    const double steps = (direction > 0 ? percent / 0.9 : percent * 0.9) / zoomStep;
    const double to = direction > 0 ? std::ceil(steps - 1e-9) : std::floor(steps + 1e-9);
    return Zoom{false, static_cast<int>(std::clamp(to * zoomStep, double(zoomMin), double(zoomMax)))};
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
