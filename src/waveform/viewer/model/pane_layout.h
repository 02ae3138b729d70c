/// Where the window has put a pane and its labels, in pixels, and what lies under a point there.
#pragma once

#include <array>

#include "schematic/model/records/geometry.h"
#include "waveform/viewer/model/scales/plot_axis.h"

namespace vorna {

struct LabelSize {
    int width = 0;
    int height = 0;
};

enum class AxisSide { Left, Right };

/// Written by the window before it paints.
struct PaneLayout {
    Box paneRect{0, 0, 0, 0};
    Box plotRect{0, 0, 0, 0};

    LabelSize legendLabel;  ///< These three are the largest of their kind.
    LabelSize xLabel;
    std::array<LabelSize, kMaxAxes> yLabels;

    int legendColumns = 0;
    int legendRows = 0;
    int legendHeight = 0;
    bool compactLegend = false;  ///< The panes are too low for a legend.
    bool drawsXTickLabels = false;
    bool drawsXTitle = false;

    /// The space that the label columns on one side of the plot need.
    LabelSize AxisColumnExtent(AxisSide side, std::size_t axisCount) const;
    /// The axis whose label column holds `x`; else the outermost of that side.
    std::size_t AxisAt(AxisSide side, int x, std::size_t axisCount) const;

    bool InAxisArea(AxisSide side, Point point) const;
    bool InXAxisArea(int y) const;
};

}  // namespace vorna
