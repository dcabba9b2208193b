#pragma once
// How large the screens are drawn: fitted to their window (the default) or at a fixed zoom, a
// percentage of the designed size. Plain logic; the screens apply it (ScaledScreen).

#include <QSizeF>
#include <QString>

#include <optional>

struct Zoom {
    bool fit = true;
    int percent = 100;  // used when not fitting
    bool operator==(const Zoom&) const = default;
};

inline constexpr int zoomMin = 50, zoomMax = 400, zoomStep = 10;

// The largest factor at which a screen of the designed size fits the window, never below 1.
double fitFactor(const QSizeF& designed, const QSizeF& window);

// The factor a screen is drawn at: its fit factor, or the zoom's percentage.
double scaleFactor(const Zoom& zoom, const QSizeF& designed, const QSizeF& window);

// One step in or out (direction +1 or -1) from the factor shown now, to a multiple of 10 % from
// 50 % to 400 % that differs from it by at least a tenth of it: from a fitted 218 %, in gives
// 250 % and out 190 %; from 100 %, 120 % and 90 %.
Zoom zoomed(double shownFactor, int direction);

// "fit" or a whole percentage from 50 to 400 ("150", "150%"); anything else is nothing.
std::optional<Zoom> parseZoom(const QString& text);
QString zoomText(const Zoom& zoom);
