/*
 * Finds how far the data reaches, along the abscissa and on each vertical axis. ScanPaneExtents
 * goes through the visible steps of the traces and gathers one extent per vertical axis; which
 * rows count depends on whether the pane shows complex data, an X-Y plot or plain curves.
 * RowsBetween turns abscissa limits into rows by binary search, which relies on each step running
 * one way. The vertical scan reads the horizontal limits and the traces' axis indices from the
 * pane, so both must be set before it.
 */
#include "waveform/viewer/model/scales/extents.h"

#include <ranges>

#include "waveform/viewer/model/scales/nice_range.h"

namespace vorna {
namespace {

/// Adds the rows between the limits, and the curve's values at the limits that it crosses.
void ScanRealStep(const PlotPane& pane, const TraceCurve& curve, RowRange step,
                  ValueExtent& extent) {
    const RawDataset& dataset = *pane.Data().Dataset();
    const double start = pane.xAxis.low;
    // An eye diagram folds its abscissae, so rows far beyond the right limit still appear within
    // the window.
    const double end = pane.ShowsEye() ? ValueExtent::kInfinity : pane.xAxis.high;
    extent.Add(curve.Values().Extent(RowsBetween(dataset, step, start, end)));

    const XRange covered{dataset.AbscissaAt(step.first), dataset.AbscissaAt(step.end - 1)};
    for (const double limit : {start, end}) {
        // Clamping leaves a limit unchanged only inside the step, which also rules out the
        // infinite end. With rows at 1 and 2 and limits 1.2 and 1.8 no row lies between, and the
        // extent comes from the curve at these two limits alone.
        if (covered.Clamp(limit) != limit) continue;
        extent.Add(curve.At(dataset.FindRow(step, limit), limit));
    }
}

/// The rows between the limits, and the next one beyond each, to which a line is drawn.
RowRange BodeRows(const PlotPane& pane, RowRange step) {
    const RowRange rows =
        RowsBetween(*pane.Data().Dataset(), step, pane.xAxis.low, pane.xAxis.high);
    if (rows.first == step.end || rows.end == step.first) return rows;
    // Taking the maximum before subtracting keeps the unsigned index from wrapping at row 0. The
    // range {10, 20} becomes {9, 21}, and an empty {5, 5} between two neighbours becomes {4, 6},
    // which holds both.
    return {std::max(rows.first, step.first + 1) - 1, std::min(rows.end + 1, step.end)};
}

void ScanComplexStep(const PlotPane& pane, const TraceCurve& curve, RowRange step,
                     std::span<ValueExtent> extents) {
    const RowRange rows = pane.IsBode() ? BodeRows(pane, step) : step;
    for (std::size_t axis = 0; axis < pane.yAxisCount; ++axis) {
        const CurvePart part = pane.PartOnAxis(axis);
        ValueExtent extent = curve.Values(part).Extent(rows);
        // A zero magnitude has no logarithm, so the smallest positive one bounds the axis.
        if (part == CurvePart::Magnitude) extent.low = extent.lowestPositive;
        extents[axis].Add(extent);
    }
}

XRange RoundedRange(const ValueExtent& extent, double marginIfFlat) {
    XRange range = extent.IsEmpty() ? XRange{} : XRange{extent.low, extent.high};
    // A constant 2 with a margin of 0.1 gives 1.9 to 2.1; without data the range is centred on 0.
    if (range.low == range.high) range = {range.low - marginIfFlat, range.high + marginIfFlat};
    double tick = 0;
    NiceLinearRange(range.low, range.high, tick);
    return range;
}

XRange ParametricRange(const TraceCurve& curve) {
    const Series& values = curve.Values();
    return RoundedRange(values.Extent({0, values.size()}), 0.1);
}

XRange NyquistRange(const PlotPane& pane) {
    ValueExtent extent;
    const std::vector<RowRange> steps = pane.VisibleSteps();
    for (const PlotTrace& trace : pane.traces) {
        const TraceCurve* curve = pane.CurveOf(trace);
        if (!curve) continue;
        for (const RowRange step : steps) extent.Add(curve->Values().Extent(step));
    }
    const double size = extent.IsEmpty() ? 0 : std::abs(extent.low);
    return RoundedRange(extent, std::max(0.1 * size, 1e-6));
}

/// Every step runs one way, so its ends are its extremes.
XRange SteppedRange(const RawDataset& dataset, bool logarithmic) {
    ValueExtent extent;
    for (std::size_t step = 0; step < dataset.CountSteps(); ++step) {
        RowRange rows = dataset.StepRows(step);
        if (logarithmic) {
            // The smallest positive normal double as a limit leaves out abscissae of 0 and below,
            // which a logarithmic axis cannot show.
            rows = RowsBetween(dataset, rows, std::numeric_limits<double>::min(),
                               ValueExtent::kInfinity);
        }
        if (rows.size() == 0) continue;
        extent.Add(dataset.AbscissaAt(rows.first));
        extent.Add(dataset.AbscissaAt(rows.end - 1));
    }
    return extent.IsEmpty() ? XRange{} : XRange{extent.low, extent.high};
}

}  // namespace

RowRange RowsBetween(const RawDataset& dataset, RowRange step, double a, double b) {
    // Multiplying by the direction makes a falling sweep ascend, as the searches need. For
    // abscissae 5, 4, 3, 2, 1 and limits 4 and 2, they look for -4 and -2 among -5 to -1 and find
    // rows 1 to 3, both limits included.
    const double direction = dataset.IsAxisAscending() ? 1 : -1;
    const double start = std::min(direction * a, direction * b);
    const double end = std::max(direction * a, direction * b);
    const auto rows = std::views::iota(step.first, step.end);
    const auto progress = [&](std::size_t row) { return direction * dataset.AbscissaAt(row); };
    const std::size_t before = std::ranges::lower_bound(rows, start, {}, progress) - rows.begin();
    const std::size_t through = std::ranges::upper_bound(rows, end, {}, progress) - rows.begin();
    return {step.first + before, step.first + through};
}

std::array<ValueExtent, kMaxAxes> ScanPaneExtents(const PlotPane& pane) {
    std::array<ValueExtent, kMaxAxes> extents;
    const std::vector<RowRange> steps = pane.VisibleSteps();
    for (const PlotTrace& trace : pane.traces) {
        const TraceCurve* curve = pane.CurveOf(trace);
        if (!curve) continue;
        for (const RowRange step : steps) {
            if (pane.Data().IsComplex()) {
                ScanComplexStep(pane, *curve, step, extents);
            } else if (pane.IsParametric()) {
                // The horizontal limits here belong to the X-Y quantity and not to the abscissa,
                // so they select no rows.
                extents[trace.axisIndex].Add(curve->Values().Extent(step));
            } else {
                ScanRealStep(pane, *curve, step, extents[trace.axisIndex]);
            }
        }
    }
    return extents;
}

XRange DataXRange(const PlotPane& pane) {
    if (!pane.Data().HasRows()) return {};
    if (pane.ShowsEye()) return {0, pane.eye.Window()};
    if (pane.IsNyquist()) return NyquistRange(pane);
    if (const TraceCurve* curve = pane.ParametricCurve()) return ParametricRange(*curve);

    const RawDataset& dataset = *pane.Data().Dataset();
    const bool logarithmic = !pane.xAxis.IsLinear();
    if (pane.Data().IsStepped()) return SteppedRange(dataset, logarithmic);
    const std::size_t last = dataset.RowCount() - 1;
    // Only a first abscissa of exactly 0 is skipped, and only if another row remains.
    const std::size_t first = logarithmic && last > 0 && dataset.AbscissaAt(0) == 0 ? 1 : 0;
    return {dataset.AbscissaAt(first), dataset.AbscissaAt(last)};
}

void ClampXToData(PlotPane& pane) {
    if (pane.IsNyquist()) return;
    const XRange range = DataXRange(pane);
    // Clamping to a single point would make both limits equal.
    if (range.low == range.high) return;
    const XRange clamped{range.Clamp(pane.xAxis.low), range.Clamp(pane.xAxis.high)};

    // Limits that lie wholly beside the data would leave nothing of the axis.
    const XRange& limits = clamped.low == clamped.high ? range : clamped;
    pane.xAxis.low = limits.low;
    pane.xAxis.high = limits.high;
}

}  // namespace vorna
