/*
 * Decides which units the axes of a pane carry and which trace belongs to which axis.
 * AssignPaneAxes collects the units, writes them to the axes, gives the traces their axis indices
 * and finally reorders the traces, updating the cursors that refer to them by index. It leaves the
 * limits alone. For real data, finished axes are stored with their units and can be restored after
 * an assignment has moved the units to other axes.
 */
#include "waveform/viewer/model/scales/pane_axes.h"

#include <numeric>
#include <tuple>

#include "base/encoding.h"
#include "waveform/data/expression/unit.h"
#include "waveform/viewer/model/scales/nice_range.h"

namespace vorna {
namespace {

constexpr std::string_view kUnknownUnit = "??";
constexpr std::string_view kKnownUnits[] = {"V", "A", "W", "J", "ohm", "V/Hz\xBD", "A/Hz\xBD"};

std::string TraceUnit(const PlotPane& pane, const PlotTrace& trace) {
    const TraceCurve* curve = pane.CurveOf(trace);
    return curve ? curve->UnitText() : std::string(kUnknownUnit);
}

std::string HorizontalUnit(const PlotPane& pane) {
    if (pane.IsNyquist()) return CommonTraceUnit(pane);
    if (const TraceCurve* curve = pane.ParametricCurve()) return curve->UnitText();
    return std::string(UnitOfQuantity(pane.Data().Dataset()->Variables().front().quantity));
}

std::vector<std::string> ComplexAxisUnits(const PlotPane& pane) {
    if (pane.traces.empty()) return {};
    const std::string unit = CommonTraceUnit(pane);
    // One vertical axis is enough here, because the horizontal one carries the plain unit.
    if (pane.IsNyquist()) return {"i" + unit};
    if (pane.IsCartesian()) return {unit.empty() ? "r" : unit, "i" + unit};

    const AxisMode mode = pane.yAxes[0].mode;
    const std::string plainUnit = mode == AxisMode::Linear ? unit : "";
    return {mode == AxisMode::Decibel ? "dB" : plainUnit,
            pane.showGroupDelay ? "s " : std::string{kDegreeSign, ' '}};
}

/// With too many units the last axis takes all that are left over.
std::vector<std::string> RealAxisUnits(const PlotPane& pane) {
    std::vector<std::string> units;
    for (const PlotTrace& trace : pane.traces) {
        std::string unit = TraceUnit(pane, trace);
        if (std::ranges::find(units, unit) == units.end()) units.push_back(std::move(unit));
    }
    if (units.size() > kMaxAxes) {
        // Cutting comes before sorting, so the order of the traces decides which units keep their
        // own axis. The unknown unit is removed first and put back once; it sorts last, which
        // makes the last axis the one for the rest.
        std::erase(units, kUnknownUnit);
        units.resize(kMaxAxes - 1);
        units.emplace_back(kUnknownUnit);
    }
    std::ranges::sort(units,
                      [](const auto& a, const auto& b) { return CompareUnitTexts(a, b) < 0; });
    return units;
}

void SortTracesByAxis(PlotPane& pane) {
    std::vector<std::size_t> order(pane.traces.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, {}, [&](std::size_t trace) {
        return AxisDisplayOrder(pane.traces[trace].axisIndex, pane.yAxisCount);
    });

    std::vector<PlotTrace> sorted;
    for (const std::size_t trace : order) sorted.push_back(std::move(pane.traces[trace]));
    pane.traces = std::move(sorted);
    for (PlotCursor& cursor : pane.cursors) {
        // `order` lists old indices by new position, so the place where the old index is found is
        // the new one: with the order 2, 0, 1, a cursor on trace 2 moves to 0.
        cursor.traceIndex = std::ranges::find(order, cursor.traceIndex) - order.begin();
    }
}

void UpdateTickStyle(PlotAxis& axis) {
    axis.logLinearTicks = !axis.IsLinear() && SpansUnderDecades(axis.low, axis.high);
}

void MakeLinear(PlotAxis& axis) {
    axis.mode = AxisMode::Linear;
    axis.logLinearTicks = false;
}

}  // namespace

int CompareUnitTexts(std::string_view a, std::string_view b) {
    const auto key = [](std::string_view unit) {
        const auto knownUnitRank = std::ranges::find(kKnownUnits, unit) - kKnownUnits;
        return std::tuple(unit == kUnknownUnit, knownUnitRank, unit.size(), unit);
    };
    return (key(a) > key(b)) - (key(a) < key(b));
}

std::string CommonTraceUnit(const PlotPane& pane) {
    if (pane.traces.empty()) return {};
    const std::string unit = TraceUnit(pane, pane.traces.front());
    const bool shared = std::ranges::all_of(pane.traces, [&](const PlotTrace& trace) {
        // Units that differ only in case count as shared, in the first trace's spelling.
        return EqualsNoCase(TraceUnit(pane, trace), unit);
    });
    return shared ? unit : "";
}

void AssignPaneAxes(PlotPane& pane) {
    if (!pane.Data().Dataset()) return;
    const bool complex = pane.Data().IsComplex();
    const std::vector<std::string> units = complex ? ComplexAxisUnits(pane) : RealAxisUnits(pane);

    pane.yAxisCount = units.size();
    for (std::size_t axis = 0; axis < kMaxAxes; ++axis) {
        pane.yAxes[axis].unitText = axis < units.size() ? units[axis] : "";
        UpdateTickStyle(pane.yAxes[axis]);
    }
    pane.xAxis.unitText = HorizontalUnit(pane);
    UpdateTickStyle(pane.xAxis);

    for (PlotTrace& trace : pane.traces) {
        const auto own = std::ranges::find(units, TraceUnit(pane, trace));
        // A unit without an axis of its own ends at the last one. Complex traces are not tied to
        // one axis by their unit, so their index stays 0.
        trace.axisIndex = complex ? 0 : std::min(own, units.end() - 1) - units.begin();
    }
    SortTracesByAxis(pane);
}

void SaveQuantityAxes(PlotPane& pane) {
    if (!pane.Data().IsReal()) return;
    for (std::size_t axis = 0; axis < kMaxAxes; ++axis) {
        // Unused slots are reset, so that a later lookup finds no unit from an earlier assignment.
        pane.quantityAxes[axis] = axis < pane.yAxisCount ? pane.yAxes[axis] : PlotAxis{};
    }
}

void RestoreQuantityAxes(PlotPane& pane) {
    if (!pane.Data().IsReal()) return;
    for (PlotAxis& axis : std::span(pane.yAxes).first(pane.yAxisCount)) {
        // The whole axis is replaced, with mode and tick as well as limits; a unit that is not
        // remembered leaves it as it is.
        if (const PlotAxis* remembered = FindQuantityAxis(pane, axis.unitText)) axis = *remembered;
    }
}

const PlotAxis* FindQuantityAxis(const PlotPane& pane, std::string_view unit) {
    const auto found = std::ranges::find(pane.quantityAxes, unit, &PlotAxis::unitText);
    return found == pane.quantityAxes.end() ? nullptr : &*found;
}

void NormalizeRepresentation(PlotPane& pane) {
    if (!pane.IsNyquist() && !pane.IsCartesian()) return;
    // Real and imaginary parts can be negative, which a logarithmic or decibel axis cannot show.
    MakeLinear(pane.yAxes[0]);
    MakeLinear(pane.yAxes[1]);
    if (!pane.IsNyquist()) return;
    MakeLinear(pane.xAxis);
    pane.showMagnitude = true;
    pane.showPhase = pane.showGroupDelay = false;
}

}  // namespace vorna
