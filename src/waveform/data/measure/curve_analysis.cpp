/*
 * Reduces a curve to its integrals and extremes in one pass, and finds where two curves meet. Both
 * jobs read the curve in batches through `StepCurve::Sample`. A crossing is first bracketed
 * between two neighbouring samples and then narrowed by bisection.
 */
#include "waveform/data/measure/curve_analysis.h"

#include <numeric>

namespace vorna {
namespace {

/// Where a gap between two curves closes, between two samples.
struct Bracket {
    // May be the higher of the two abscissas, when the sweep runs downwards.
    double open = 0;
    double closed = 0;
    int sign = 0;  ///< Of the gap while it is open.
};

double Gap(const StepCurve& left, ComplexValue a, const StepCurve& right, ComplexValue b) {
    return left.LevelOf(a) - right.LevelOf(b);
}

// Keeps the gap nonzero at `open` and closed or reversed at `closed`, so the result lies at the
// crossing or just past it. With `sign` -1 and gaps of -2 at x = 1 and 2 at x = 2, the first
// midpoint is 1.5.
double Bisect(const StepCurve& left, const StepCurve& right, Bracket bracket) {
    constexpr int kHalvings = 60;
    for (int i = 0; i < kHalvings; ++i) {
        const double x = std::midpoint(bracket.open, bracket.closed);
        const bool open = bracket.sign * Gap(left, left.At(x), right, right.At(x)) > 0;
        (open ? bracket.open : bracket.closed) = x;
    }
    return bracket.closed;
}

}  // namespace

CurveSummary SummarizeCurve(const StepCurve& curve, double from, double to) {
    CurveSummary summary{.lowest = curve.At(from), .highest = curve.At(from)};
    double lowestLevel = curve.LevelOf(summary.lowest);
    double highestLevel = lowestLevel;
    const auto noteExtreme = [&](ComplexValue value) {
        const double level = curve.LevelOf(value);
        // Comparisons with NaN are false, so a NaN never displaces a number, while a NaN from the
        // start gives way to the next value.
        if (level < lowestLevel || std::isnan(lowestLevel)) {
            summary.lowest = value;
            lowestLevel = level;
        }
        if (level > highestLevel || std::isnan(highestLevel)) {
            summary.highest = value;
            highestLevel = level;
        }
    };

    curve.Sample(from, to, [&](std::span<const SamplePoint> points) {
        const std::vector<ComplexValue> y = curve.ValuesAt(points);
        for (const ComplexValue value : y) noteExtreme(value);
        // Takes points in overlapping threes, so a batch needs an odd number of them, with each
        // middle point halfway. Values 0, 1, 4 at x = 0, 1, 2 give 2/6 * (0 + 4 + 4) = 8/3.
        for (std::size_t i = 1; i < y.size(); i += 2) {
            // Simpson's rule.
            const double weight = std::abs(points[i + 1].x - points[i - 1].x) / 6;
            summary.integral += weight * (y[i - 1] + 4.0 * y[i] + y[i + 1]);
            summary.integralOfSquare +=
                weight * (std::norm(y[i - 1]) + 4 * std::norm(y[i]) + std::norm(y[i + 1]));
        }
        return true;
    });
    return summary;
}

std::optional<double> FindCrossing(const StepCurve& left, const StepCurve& right, double from,
                                   CrossingEdge edge, std::optional<int> count) {
    std::optional<Bracket> latest;
    int seen = 0;
    left.Sample(from, left.LastX(), [&](std::span<const SamplePoint> points) {
        const std::vector<ComplexValue> a = left.ValuesAt(points);
        const std::vector<ComplexValue> b = right.ValuesAt(points);
        // Without a count, `seen != count` stays true, so the scan runs to the end and `latest`
        // keeps the last crossing. A count of 0 stops at once and finds nothing.
        for (std::size_t i = 1; i < points.size() && seen != count; ++i) {
            // Reaching the level counts; leaving it again does not count once more.
            const double before = Gap(left, a[i - 1], right, b[i - 1]);
            const double after = Gap(left, a[i], right, b[i]);
            // Gaps of -1, 0, 1 count once, at the first pair. A gap that starts at 0 does not
            // count until it has left and come back.
            const bool rises = before < 0 && after >= 0 && edge != CrossingEdge::Falling;
            const bool falls = before > 0 && after <= 0 && edge != CrossingEdge::Rising;
            if (!rises && !falls) continue;
            ++seen;
            latest = {left.AbscissaOf(points[i - 1]), left.AbscissaOf(points[i]), rises ? -1 : 1};
        }
        return seen != count;
    });
    if (!latest || (count && seen != count)) return std::nullopt;
    return Bisect(left, right, *latest);
}

}  // namespace vorna
