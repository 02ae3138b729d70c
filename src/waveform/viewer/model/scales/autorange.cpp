/*
 * Chooses the limits, tick steps and prefixes of a pane's axes. A full fit has a fixed order: the
 * horizontal axis comes first, since its limits can decide which rows count, then units are
 * assigned to the vertical axes, the extents are scanned, and the limits are rounded. SetLimits
 * turns raw extents into limits that the axis mode can show, before the Nice functions round them
 * and align two axes under a grid. Results are written into the pane itself, where some steps
 * still read the old limits.
 */
#include "waveform/viewer/model/scales/autorange.h"

#include "waveform/viewer/model/scales/extents.h"
#include "waveform/viewer/model/scales/nice_range.h"
#include "waveform/viewer/model/scales/pane_axes.h"

namespace vorna {
namespace {

constexpr double kLiveHorizontalGrowth = 0.25;
constexpr double kLiveVerticalGrowth = 0.3;

/// Moves limits apart whose distance is less than a share of their size.
void KeepApart(PlotAxis& axis, double share) {
    const double least = share * std::max(std::abs(axis.low), std::abs(axis.high));
    if (std::abs(axis.high - axis.low) >= least) return;
    // The sign follows the axis, so a falling one stays falling. For 5 and 5.00001 with a share of
    // 2e-5, the least distance is about 1e-4 and each limit moves out by about 5e-5.
    const double shift = std::copysign(least / 2, axis.high - axis.low);
    axis.low -= shift;
    axis.high += shift;
}

/// Returns the number of ticks.
int NiceYAxis(PlotAxis& axis, bool decadesOnly, Notation notation) {
    if (axis.low == 0 && axis.high == 0) return 0;
    KeepApart(axis, 2e-5);
    if (axis.mode == AxisMode::Decibel) {
        NiceDecibelRange(axis.low, axis.high, axis.tick);
        axis.prefix = SuffixForMagnitude(DecibelsOf(axis.low), DecibelsOf(axis.high), notation);
        // The limits are magnitudes but the tick is in decibels, so their ratio is converted
        // first: 60 dB with a tick of 6 counts as 10.
        return RoundToInt(DecibelsOf(axis.high / axis.low) / axis.tick);
    }
    if (axis.IsLinear()) {
        NiceLinearRange(axis.low, axis.high, axis.tick);
    } else {
        axis.tick = 0;
        axis.logLinearTicks = NiceLogRange(axis.low, axis.high, axis.tick, decadesOnly);
        if (!axis.logLinearTicks) {
            axis.prefix = kAutomaticSuffix;
            return RoundToInt(std::log10(axis.high / axis.low));
        }
    }
    axis.prefix = SuffixForMagnitude(axis.low, axis.high, notation);
    return RoundToInt((axis.high - axis.low) / axis.tick);
}

/// Adds ticks at the top and the bottom in turn.
void AddTicks(PlotAxis& axis, int count, bool stayPositive) {
    const bool decibels = axis.mode == AxisMode::Decibel;
    // A tick is a factor on decibel and whole-decade axes and a distance on the others. A count of
    // 3 goes top, bottom, top; 0 or less does nothing.
    const bool geometric = decibels || (!axis.IsLinear() && !axis.logLinearTicks);
    const double factor = decibels ? FromDecibels(axis.tick) : 10;
    for (; count > 0; --count) {
        const bool atTop = count % 2 == 1;
        const double lower = axis.low - axis.tick;
        if (geometric && atTop) {
            axis.high *= factor;
        } else if (geometric) {
            axis.low /= factor;
        } else if (atTop || (stayPositive && lower < 0) || (!axis.IsLinear() && lower <= 0)) {
            // A logarithmic axis must not reach 0, and `stayPositive` refuses a bottom below 0.
            // The tick then goes to the top, so the total still comes out right.
            axis.high += axis.tick;
        } else {
            axis.low = lower;
        }
    }
}

/// Makes the ticks of both axes fall on the same grid lines.
void AlignTicks(PlotAxis& left, int leftTicks, PlotAxis& right, int rightTicks) {
    if (leftTicks <= 0 || rightTicks <= 0) return;
    // Instead of at least doubling the ticks of a logarithmic axis, the linear one doubles its
    // step. With 4 ticks left and 9 right, one is added to make 10, the doubled step leaves 5, and
    // the left axis then gains 1.
    if (right.IsLinear() && left.mode == AxisMode::Logarithmic && rightTicks >= 2 * leftTicks) {
        if (rightTicks % 2 == 1) right.high += right.tick;
        right.tick *= 2;
        rightTicks -= rightTicks / 2;
    }
    AddTicks(left, rightTicks - leftTicks, true);
    AddTicks(right, leftTicks - rightTicks, false);
}

double SweepDirection(const PlotPane& pane, XRange range) {
    if (range.low != range.high) return range.high > range.low ? 1 : -1;
    return pane.Data().Dataset()->Header().flags.reverse ? -1 : 1;
}

void ExtendXAxis(PlotPane& pane, double plannedSpan) {
    const XRange range = DataXRange(pane);
    PlotAxis& axis = pane.xAxis;
    axis.low = range.low;
    // The right end stays put until the data passes it in the direction of the sweep: data from 0
    // to 10 on an axis ending at 8 moves it to 12.5.
    if (SweepDirection(pane, range) * (range.high - axis.high) > 0) {
        axis.high = range.high + (range.high - range.low) * kLiveHorizontalGrowth;
    }
    // The planned length caps the headroom, but not below what the data has already reached.
    if (plannedSpan > 0) axis.high = std::min(axis.high, std::max(plannedSpan, range.high));
    NiceXAxis(pane, false);
}

void WidenFlatLimits(PlotAxis& axis, bool noise) {
    if (noise && axis.low > 0) {
        axis.low = 0;
    } else if (noise && axis.low == 0) {
        axis.high = 1e-9;
    } else {
        // A constant 5 gets 4.995 to 5.005, and 0 on a linear axis gets -0.001 to 0.001. A
        // logarithmic axis has no such minimum, which could push a small positive limit below 0.
        const double margin = std::max(std::abs(axis.low) * 1e-3, axis.IsLinear() ? 1e-3 : 0);
        axis.low -= margin;
        axis.high += margin;
    }
}

/// Gives an axis limits that a scale can be made of, whatever the data.
void SetLimits(PlotAxis& axis, const ValueExtent& extent, bool noise) {
    axis.low = extent.IsEmpty() ? 0 : extent.low;
    axis.high = extent.IsEmpty() ? 0 : extent.high;
    if (axis.low == axis.high) WidenFlatLimits(axis, noise);
    if (axis.IsLinear()) return;
    // A logarithmic scale needs positive limits, so a low limit that is not positive goes 16
    // decades under the high one.
    if (axis.high <= 0) axis.high = 1e-3;
    if (axis.low <= 0) axis.low = axis.high * 1e-16;
}

/// Leaves room on each side on which the data has outgrown the axis.
void AddLiveHeadroom(ValueExtent& extent, const PlotAxis& old) {
    if (old.IsDegenerate() || extent.IsEmpty()) return;
    const double room = kLiveVerticalGrowth * (old.high - old.low);
    // On a logarithmic axis the low limit moves only if it stays positive. At the other end, an
    // axis from 0 to 10 whose data reaches 12 gets 15.
    const bool staysOnAxis = old.IsLinear() || extent.low > room;
    if (extent.low < old.low && staysOnAxis) extent.low -= room;
    if (extent.high > old.high) extent.high += room;
}

bool IsNoise(const PlotPane& pane) {
    return pane.Data().Dataset()->Header().IsNoise();
}

void SetMode(PlotAxis& axis, bool logarithmic) {
    axis.mode = logarithmic ? AxisMode::Logarithmic : AxisMode::Linear;
}

// The representation is settled before the fit, because the range of the data depends on it and on
// the horizontal mode. The vertical limits are left equal, so RepairDegenerateYAxes can fit them
// later.
void StartAxesAfresh(PlotPane& pane) {
    NormalizeRepresentation(pane);
    for (PlotAxis& axis : pane.yAxes) axis.low = axis.high = 0;
    pane.xAxis.low = pane.xAxis.high = 0;
    FitXAxis(pane);
    AssignPaneAxes(pane);
}

void TakeModesFromData(PlotPane& pane) {
    const RawHeader& header = pane.Data().Dataset()->Header();
    pane.yAxes.fill({});
    if (header.flags.complex) pane.yAxes[0].mode = AxisMode::Decibel;
    SetMode(pane.xAxis, header.flags.scale == AbscissaScale::Logarithmic);
    pane.showMagnitude = pane.showPhase = true;
    pane.showGroupDelay = false;
    pane.eye.delay = header.eyeDelay;
}

}  // namespace

void NiceXAxis(PlotPane& pane, bool withData) {
    PlotAxis& axis = pane.xAxis;
    if (axis.low == axis.high) axis.high = axis.high == 0 ? 1e-6 : axis.high * 1.000001;
    KeepApart(axis, 1e-7);
    // Clamping comes before rounding, so round limits may reach a little beyond the data. An eye
    // diagram is clamped once more afterwards, which keeps the axis within its window.
    if (withData) ClampXToData(pane);
    if (axis.IsLinear()) {
        NiceLinearRange(axis.low, axis.high, axis.tick);
    } else {
        axis.tick = 0;
        axis.logLinearTicks = NiceLogRange(axis.low, axis.high, axis.tick);
    }
    axis.tick = std::abs(axis.tick);
    if (pane.ShowsEye()) ClampXToData(pane);
    axis.prefix = SuffixForMagnitude(axis.low, axis.high, pane.Data().options.notation);
}

void FitXAxis(PlotPane& pane) {
    if (!pane.Data().HasRows()) return;
    const XRange range = DataXRange(pane);
    pane.xAxis.low = range.low;
    pane.xAxis.high = range.high;
    if (range.low == range.high) pane.xAxis.high += 0.01 * SweepDirection(pane, range);
    NiceXAxis(pane, false);
}

void NiceYAxes(PlotPane& pane) {
    const bool aligned = pane.showGrid && pane.IsAxisShown(0) && pane.IsAxisShown(1);
    const bool decadesOnly = aligned && pane.Data().IsComplex();
    std::array<int, kMaxAxes> ticks{};
    for (std::size_t axis = 0; axis < pane.yAxisCount; ++axis) {
        ticks[axis] = NiceYAxis(pane.yAxes[axis], decadesOnly, pane.Data().options.notation);
    }
    if (aligned) AlignTicks(pane.yAxes[0], ticks[0], pane.yAxes[1], ticks[1]);
}

void AutorangePane(PlotPane& pane, XRanging ranging, double plannedSpan) {
    if (!pane.Data().HasRows()) return;
    const bool live = ranging == XRanging::FollowLiveRun;
    NormalizeRepresentation(pane);
    if (ranging == XRanging::Fit || pane.IsNyquist() ||
        (live && (pane.IsParametric() || pane.ShowsEye()))) {
        FitXAxis(pane);
    } else if (live) {
        ExtendXAxis(pane, plannedSpan);
    }

    // The scan files real values under the axis index of their trace, so the axes must be assigned
    // first.
    AssignPaneAxes(pane);
    std::array<ValueExtent, kMaxAxes> extents = ScanPaneExtents(pane);
    for (std::size_t index = 0; index < pane.yAxisCount; ++index) {
        if (live) AddLiveHeadroom(extents[index], pane.yAxes[index]);
        SetLimits(pane.yAxes[index], extents[index], IsNoise(pane));
    }
    for (PlotAxis& unused : std::span(pane.yAxes).subspan(pane.yAxisCount)) {
        unused.low = unused.high = 0;
    }
    NiceYAxes(pane);
    SaveQuantityAxes(pane);
}

void AutorangeX(PlotPane& pane) {
    NormalizeRepresentation(pane);
    if (pane.IsNyquist()) FitXAxis(pane);
    AssignPaneAxes(pane);
    RestoreQuantityAxes(pane);
}

void ResetPaneDefaults(PlotPane& pane) {
    if (!pane.Data().Dataset()) return;
    const RawHeader& header = pane.Data().Dataset()->Header();
    const bool complex = header.flags.complex;
    TakeModesFromData(pane);
    // An unstated scale is taken as logarithmic for complex data; ResetPaneModes leaves it linear.
    if (header.flags.scale == AbscissaScale::Unstated) SetMode(pane.xAxis, complex);
    pane.showMagnitude = complex;
    pane.showPhase = complex && header.plotName != kFftPlot;
    StartAxesAfresh(pane);
}

void ResetPaneModes(PlotPane& pane) {
    if (!pane.Data().Dataset()) return;
    TakeModesFromData(pane);
    StartAxesAfresh(pane);
}

bool HasDegenerateYAxis(const PlotPane& pane) {
    return std::ranges::any_of(std::span(pane.yAxes).first(pane.yAxisCount),
                               &PlotAxis::IsDegenerate);
}

void RepairDegenerateYAxes(PlotPane& pane) {
    if (!pane.Data().HasRows() || !HasDegenerateYAxis(pane)) return;
    const std::array<ValueExtent, kMaxAxes> extents = ScanPaneExtents(pane);
    for (std::size_t index = 0; index < pane.yAxisCount; ++index) {
        PlotAxis& axis = pane.yAxes[index];
        // Sound axes are not fitted again, yet NiceYAxes rounds them all and may add ticks to
        // align them.
        if (axis.IsDegenerate()) SetLimits(axis, extents[index], IsNoise(pane));
    }
    NiceYAxes(pane);
    SaveQuantityAxes(pane);
}

}  // namespace vorna
