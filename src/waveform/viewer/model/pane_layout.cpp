/*
 * Measures the label columns beside a plot and maps points to them. Axes alternate between the
 * sides, even indices left and odd right, so both loops start at the innermost axis and step by
 * two, outwards.
 */
#include "waveform/viewer/model/pane_layout.h"

namespace vorna {
namespace {

constexpr int kMargin = 4;

std::size_t InnermostAxis(AxisSide side) {
    return side == AxisSide::Left ? 0 : 1;
}

}  // namespace

LabelSize PaneLayout::AxisColumnExtent(AxisSide side, std::size_t axisCount) const {
    LabelSize extent = yLabels[InnermostAxis(side)];
    for (std::size_t axis = InnermostAxis(side) + 2; axis < axisCount; axis += 2) {
        extent.width += yLabels[axis].width + yLabels[axis].height;
        extent.height = std::max(extent.height, yLabels[axis].height);
    }
    return extent;
}

// `distance` counts pixels outwards from the plot's edge, and each column passed takes its share.
// With labels of 40 by 12 the innermost column takes 40 + 6 + 4 = 50, so 60 pixels out is the next
// axis.
std::size_t PaneLayout::AxisAt(AxisSide side, int x, std::size_t axisCount) const {
    int distance = side == AxisSide::Left ? plotRect.x1 - x : x - plotRect.x2;
    std::size_t axis = InnermostAxis(side);
    for (; axis + 2 < axisCount; axis += 2) {
        distance -= yLabels[axis].width + yLabels[axis].height / 2 + kMargin;
        if (distance <= 0) break;
    }
    return axis;
}

bool PaneLayout::InAxisArea(AxisSide side, Point point) const {
    const bool beside = side == AxisSide::Left ? point.x < plotRect.x1 : point.x > plotRect.x2;
    return beside && plotRect.y1 < point.y && point.y < plotRect.y2;
}

bool PaneLayout::InXAxisArea(int y) const {
    return y > plotRect.y2 && y < std::max(plotRect.y2 + kMargin, paneRect.y2);
}

}  // namespace vorna
