/*
 * Evaluates a trace between rows, with a straight line or a parabola chosen per pair of rows. Both
 * public functions share one template, which asks `ParabolaMiddle` for the shape. The sign of a
 * stored time is only a mark, so times are read through `std::abs`.
 */
#include "waveform/data/interpolation.h"

namespace vorna {
namespace {

template <class T>
double OnLine(std::span<const double> x, std::span<const T> y, std::size_t from, std::size_t to,
              double t) {
    return InterpolateLinear<double>(std::abs(x[from]), y[from], std::abs(x[to]), y[to], t);
}

// `m` is the same from either half of a parabola. Where its middle value is not finite, a line
// joins the outer points instead.
template <class T>
double InterpolateTrace(std::span<const double> x, std::span<const T> y, std::size_t row,
                        double t) {
    if (row + 1 >= x.size()) return y[row];
    const std::size_t m = ParabolaMiddle(x, row);
    if (m == 0) return OnLine(x, y, row, row + 1, t);
    if (!IsFiniteValue(y[m])) return OnLine(x, y, m - 1, m + 1, t);
    if (t == std::abs(x[row])) return y[row];

    // Newton's form through the start a, the middle m and the end e.
    const double xa = std::abs(x[m - 1]), xm = -x[m], xe = std::abs(x[m + 1]);
    const double ya = y[m - 1], ym = y[m], ye = y[m + 1];
    // For points (0, 0), (1, 1) and (3, 9), `s1` and `s2` are both 1, and t = 2 gives 4.
    const double s1 = (ym - ya) / (xm - xa);
    const double s2 = ((ye - ya) / (xe - xa) - s1) / (xe - xm);
    return ya + (t - xa) * (s1 + (t - xm) * s2);
}

}  // namespace

// Times 0, -1, 3 give 1 for rows 0 and 1 alike. The strict order keeps the parabola's divisors
// from being zero.
std::size_t ParabolaMiddle(std::span<const double> times, std::size_t row) {
    const std::size_t middle = times[row] < 0 ? row : row + 1;
    if (middle == 0 || middle + 1 >= times.size()) return 0;
    const double time = -times[middle];
    return std::abs(times[middle - 1]) < time && time < std::abs(times[middle + 1]) ? middle : 0;
}

double InterpolateFloatTrace(std::span<const double> times, std::span<const float> values,
                             std::size_t row, double time) {
    return InterpolateTrace(times, values, row, time);
}

double InterpolateDoubleTrace(std::span<const double> times, std::span<const double> values,
                              std::size_t row, double time) {
    return InterpolateTrace(times, values, row, time);
}

}  // namespace vorna
