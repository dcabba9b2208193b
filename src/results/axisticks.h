#pragma once
// Where the ticks of a chart's axis stand and what their labels say: the pace chart's axes and
// Past Results' score chart. A step of 1, 2 or 5 times a power of ten keeps an axis to a few
// dozen ticks at most whatever its values, and the most ticks whose labels fit the axis's length
// are chosen, so that no label is cut. Plain logic: the charts apply it.

#include <QString>

#include <functional>
#include <vector>

// What an axis counts: whole numbers (questions, attempts, scores), or seconds labelled m:ss.
enum class AxisUnit { Count, Seconds };

// No axis has more intervals than this, however long it is.
inline constexpr int mostTickIntervals = 30;

struct AxisTicks {
    double step = 1;
    double from = 0, to = 1;      // what the axis spans: the values asked for, or the whole steps
    std::vector<double> values;   // ascending multiples of the step
    std::vector<QString> labels;  // one for each value
};

// Ticks at the multiples of a step that lie within [low, high] or, `widen`ed, that cover it from
// the step at or below `low` to the one at or above `high`: the smallest step that leaves at most
// `most` intervals. Counts step by 1, 2, 5, 10, 20, 50 ...; seconds by 1, 2, 5, 10 or 20 s, then
// by whole minutes, 1, 2, 5, 10, 20, 50 ... Values that are not numbers count as 0 and the
// range is bounded to 1e12 either way, so that any value, however wild, gives a few ticks.
AxisTicks axisTicks(double low, double high, int most, AxisUnit unit, bool widen = false);

// How Qt Charts gives its labels room, in pixels: an axis with n labels is cut into n + `slots`
// equal parts (1 for a category axis), each label having its part less `padding`.
struct LabelRoom {
    double length = 0;  // of the axis
    int extraParts = 1;
    double padding = 8;
};

// Of the ticks axisTicks gives, those with the most intervals whose labels fit `room` (the padding
// keeps neighbours apart). `extent` measures a label: its width across a
// horizontal axis, its height along a vertical one. When not even two labels fit, the highest
// of ten intervals or fewer alone, over their span.
AxisTicks fittingTicks(double low, double high, AxisUnit unit, bool widen, const LabelRoom& room,
                       const std::function<double(const QString&)>& extent);
