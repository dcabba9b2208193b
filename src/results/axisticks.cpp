#include "axisticks.h"

#include "pacechart.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double farthest = 1e12;

double bounded(double v)
{
    return std::isnan(v) ? 0 : std::clamp(v, -farthest, farthest);
}

// The step after `step` on the unit's ladder: 1, 2, 5, 10 ... or, for seconds, 1, 2, 5, 10, 20 s,
// then 1, 2, 5, 10 ... minutes.
double nextStep(double step, AxisUnit unit)
{
    if (unit == AxisUnit::Seconds && step == 20)
        return 60;
    const double inUnits = unit == AxisUnit::Seconds && step >= 60 ? step / 60 : step;
    const double decade = std::pow(10.0, std::floor(std::log10(inUnits) + 1e-9));
    const double mantissa = std::round(inUnits / decade);
    const double next = (mantissa == 1 ? 2 : mantissa == 2 ? 5 : 10) * decade;
    return unit == AxisUnit::Seconds && step >= 60 ? next * 60 : next;
}

// The first step of the ladder worth trying: the one of the decade at or below `least`.
double firstStep(double least, AxisUnit unit)
{
    if (unit == AxisUnit::Seconds && least > 20)
        return 60 * (least > 60 ? std::pow(10.0, std::floor(std::log10(least / 60))) : 1);
    return least > 1 ? std::pow(10.0, std::floor(std::log10(least))) : 1;
}

QString label(double value, AxisUnit unit)
{
    return unit == AxisUnit::Seconds ? minutesAndSeconds(value) : QString::number(value, 'f', 0);
}

}  // namespace

AxisTicks axisTicks(double low, double high, int most, AxisUnit unit, bool widen)
{
    low = bounded(low);
    high = bounded(high);
    if (low > high)
        std::swap(low, high);
    most = std::clamp(most, 1, mostTickIntervals);
    AxisTicks t;
    t.step = firstStep((high - low) / most, unit);
    const auto from = [&] { return widen ? std::floor(low / t.step) : std::ceil(low / t.step); };
    const auto to = [&] { return widen ? std::ceil(high / t.step) : std::floor(high / t.step); };
    // A few steps up the ladder: the first is within a decade of the one that fits. (Widened
    // over zero, two intervals are the fewest; the bound on the climb stops there.)
    for (int climb = 0; climb < 64 && to() - from() > most; ++climb)
        t.step = nextStep(t.step, unit);
    t.from = widen ? from() * t.step : low;
    t.to = widen ? to() * t.step : high;
    for (double k = from(); k <= to(); ++k) {
        t.values.push_back(k * t.step);
        t.labels.push_back(label(k * t.step, unit));
    }
    return t;
}

AxisTicks fittingTicks(double low, double high, AxisUnit unit, bool widen, const LabelRoom& room,
                       const std::function<double(const QString&)>& extent)
{
    const auto fits = [&](const AxisTicks& t) {
        double largest = 0;
        for (const QString& l : t.labels)
            largest = std::max(largest, extent(l));
        const double part = room.length / (static_cast<double>(t.labels.size()) + room.extraParts);
        return largest + room.padding <= part;
    };
    double tried = 0;
    for (int most = mostTickIntervals; most >= 1; --most) {
        AxisTicks t = axisTicks(low, high, most, unit, widen);
        if (t.step == tried)
            continue;  // the same ticks as a larger `most` gave
        tried = t.step;
        if (fits(t))
            return t;
    }
    // One label: the top one of ticks at an ordinary step, so that the span stays near the values.
    AxisTicks highest = axisTicks(low, high, 10, unit, widen);
    if (highest.values.size() > 1) {
        highest.values.erase(highest.values.begin(), highest.values.end() - 1);
        highest.labels.erase(highest.labels.begin(), highest.labels.end() - 1);
    }
    return highest;
}
