/// Where the ticks of an axis lie, and which of them have room for a label.
#pragma once

#include <string>
#include <vector>

#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

class PlotCanvas;

struct AxisTick {
    int pixel = 0;
    std::string label;  ///< Empty where there is no room for it.
    bool isLong = true;
    bool hasGridLine = true;
};

/// Sets the decimals of the pane's axes, and the sizes of its labels in its layout.
void MeasureAxisLabels(PlotPane& pane, const PlotCanvas& canvas);

/// These two need the pane laid out. `spacing` is the least gap between horizontal labels.
std::vector<AxisTick> HorizontalTicks(const PlotPane& pane, int spacing, Notation notation);
std::vector<AxisTick> VerticalTicks(const PlotPane& pane, std::size_t axis, Notation notation);

}  // namespace vorna
