/*
 * Computes a slope as the secant of the interval at the point plus a correction for curvature,
 * which is dropped where the rows nearby disagree. Both overloads share one template that reads
 * the curve through a callback; the complex one runs it for the real and the imaginary part in
 * turn.
 */
#include "waveform/data/expression/slope.h"

#include <algorithm>
#include <limits>

#include "waveform/data/interpolation.h"

namespace vorna {
namespace {

/// Of two values with one sign the smaller; else 0.
double Minmod(double a, double b) {
    // The negated test also turns a NaN product into 0.
    if (!(a * b > 0)) return 0;
    return std::abs(a) < std::abs(b) ? a : b;
}

/// `y` gives the value of a row.
double Slope(const RawDataset& dataset, SamplePoint point, auto y) {
    const RowRange step = dataset.StepRows(dataset.CountStepsBefore(point.row));
    if (step.size() < 2) return std::numeric_limits<double>::quiet_NaN();
    const auto x = [&](std::size_t row) { return dataset.AbscissaAt(row); };
    const auto secant = [&](std::size_t row) {
        return (y(row + 1) - y(row)) / (x(row + 1) - x(row));
    };
    const auto curvatureAt = [&](std::size_t row) {
        return (secant(row) - secant(row - 1)) / (x(row + 1) - x(row - 1));
    };

    // The last row of a step has no next one, so it takes the interval before it: with rows 0 to
    // 4, row 4 becomes 3.
    const std::size_t row = std::min(point.row, step.end - 2);
    // 0 can stand for "no parabola", because a middle needs a row before it.
    const std::size_t middle =
        dataset.HasAbsoluteAbscissa() ? ParabolaMiddle(dataset.Abscissae(), row) : 0;
    // A curvature needs a row on either side within the step. The 1 is subtracted last so that the
    // unsigned value can't wrap at row 0. With rows 0 to 9 and row 4, the curvatures at 3 to 6 are
    // compared, which read rows 2 to 7.
    const std::size_t first = std::max(row, step.first + 2) - 1;
    const std::size_t last = std::min(row + 2, step.end - 2);
    double curvature = 0;
    if (middle != 0) {
        curvature = curvatureAt(middle);
    } else if (first < last) {
        // A bend is believed only as far as all the rows nearby agree on it; corners disagree.
        curvature = curvatureAt(first);
        for (std::size_t k = first + 1; k <= last; ++k)
            curvature = Minmod(curvature, curvatureAt(k));
    }
    // The derivative of the parabola; its correction is 0 at the middle of the interval. For x
    // squared sampled at 0, 1, 2, 3, the secant from 1 is 3 and the curvature 1, so x = 1 gives 3
    // + (2 - 1 - 2) = 2.
    return secant(row) + curvature * (2 * point.x - x(row) - x(row + 1));
}

}  // namespace

double SlopeAt(const RawDataset& dataset, std::size_t firstRow, std::span<const double> values,
               SamplePoint point) {
    return Slope(dataset, point, [&](std::size_t row) { return values[row - firstRow]; });
}

ComplexValue SlopeAt(const RawDataset& dataset, std::size_t firstRow,
                     std::span<const ComplexValue> values, SamplePoint point) {
    return {Slope(dataset, point, [&](std::size_t row) { return values[row - firstRow].real(); }),
            Slope(dataset, point, [&](std::size_t row) { return values[row - firstRow].imag(); })};
}

}  // namespace vorna
