/// What the axis dialogs are given, and what becomes of their answers. Each change takes an undo
/// snapshot.
#pragma once

#include <optional>
#include <string>

#include "waveform/viewer/model/plot_model.h"

namespace vorna {

/// An axis as the user reads and types it: a decibel axis in decibels.
struct AxisLimitTexts {
    std::string low;
    std::string high;
    std::string tick;
    AxisMode mode = AxisMode::Linear;

    bool operator==(const AxisLimitTexts&) const = default;
};

/// Logarithmic limits are in exponent notation.
AxisLimitTexts VerticalLimitTexts(const PlotPane& pane, std::size_t axis);
AxisLimitTexts HorizontalLimitTexts(const PlotPane& pane);

/// In all of these a tick of 0 becomes a tenth of the span, and one beyond the span the span.
void SetVerticalLimits(PlotModel& plot, PlotPane& pane, std::size_t axis,
                       const AxisLimitTexts& limits);
void SetHorizontalLimits(PlotModel& plot, PlotPane& pane, const AxisLimitTexts& limits);

struct ManualLimits {
    AxisLimitTexts horizontal;
    AxisLimitTexts left;
    std::optional<AxisLimitTexts> right;  ///< Missing where the pane has one vertical axis.
};

ManualLimits ManualLimitsOf(const PlotPane& pane);
void SetManualLimits(PlotModel& plot, PlotPane& pane, const ManualLimits& limits);

/// Plots against an expression; the name of the abscissa or an empty text ends that.
void SetHorizontalQuantity(PlotModel& plot, PlotPane& pane, std::string_view text);

/// The two axes of complex data.
void SetLeftAxis(PlotModel& plot, PlotPane& pane, const AxisLimitTexts& limits,
                 Representation representation, bool dontPlot);
void SetRightAxis(PlotModel& plot, PlotPane& pane, const AxisLimitTexts& limits, bool groupDelay,
                  bool dontPlot);

/// Takes no snapshot. With the grid the first two axes are rounded to the same number of ticks.
void SetGrid(PlotPane& pane, bool on);

}  // namespace vorna
