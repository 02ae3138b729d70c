/// The value of a stored trace between its rows. A compressed transient stores the middle point of
/// a parabola with its time negated; everything else is joined by straight lines.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>

namespace vorna {

inline bool IsFiniteValue(double value) {
    return std::isfinite(value);
}

/// The value at `x` on the line through two points; the first point's where they coincide.
template <class T>
T InterpolateLinear(double x1, T y1, double x2, T y2, double x) {
    if (x == x1 || x1 == x2) return y1;
    if (x == x2) return y2;
    return y1 + (y2 - y1) * ((x - x1) / (x2 - x1));
}

/// The value at `time` of a transient trace, where `row` is the row at or before that time. The
/// last row, and a row that shares its time with the next, give their stored value.
double InterpolateFloatTrace(std::span<const double> times, std::span<const float> values,
                             std::size_t row, double time);
double InterpolateDoubleTrace(std::span<const double> times, std::span<const double> values,
                              std::size_t row, double time);

/// The middle row of the parabola that joins `row` to the next, or 0 where a line does.
std::size_t ParabolaMiddle(std::span<const double> times, std::size_t row);

}  // namespace vorna
