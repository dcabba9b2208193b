#pragma once
// The ability score moves by step weights that are whole tenths, and its tier bounds (25, 34.2)
// and the raw score are tenths too. Binary doubles drift away from tenths as steps add up
// (34.199999999999996 instead of 34.2), so the arithmetic is done on whole tenths and the
// double only ever holds the nearest double to such a value.

#include <cmath>
#include <cstdint>
#include <optional>

// `value` as a whole number of tenths, if it lies within 1e-9 of one.
inline std::optional<std::int64_t> wholeTenths(double value)
{
    if (!std::isfinite(value) || std::abs(value) > 1e12)
        return std::nullopt;
    const double tenths = std::round(value * 10);
    if (std::abs(value * 10 - tenths) > 1e-8)
        return std::nullopt;
    return static_cast<std::int64_t>(tenths);
}

// The double nearest to `tenths` / 10, which prints in its shortest form as that decimal.
inline double fromTenths(std::int64_t tenths) { return static_cast<double>(tenths) / 10.0; }

// Snaps a value within 1e-9 of a whole tenth onto it; anything else is left as it is.
inline double snapToTenth(double value)
{
    const std::optional<std::int64_t> t = wholeTenths(value);
    return t ? fromTenths(*t) : value;
}

// Floor division for integers of either sign.
inline std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
