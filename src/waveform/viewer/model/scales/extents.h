/// How far the data reaches in a pane: along the abscissa, and on each vertical axis over what is
/// actually shown.
#pragma once

#include <array>

#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

/// From the left end to the right, so `low` is the larger in a falling sweep.
struct XRange {
    double low = 0;
    double high = 0;

    double Clamp(double x) const { return std::clamp(x, std::min(low, high), std::max(low, high)); }
};

/// The rows of one step whose abscissae lie between two values, given in either order. Where there
/// are none, the empty range stands at the first row beyond them.
RowRange RowsBetween(const RawDataset& dataset, RowRange step, double a, double b);

/// Counts the visible steps within the horizontal limits, and the values at those limits.
std::array<ValueExtent, kMaxAxes> ScanPaneExtents(const PlotPane& pane);

/// All that the horizontal axis could show: the abscissae, the eye's window, or the rounded range
/// of the X-Y quantity or of Nyquist's real parts.
XRange DataXRange(const PlotPane& pane);

/// Moves the horizontal limits into `DataXRange`, except in a Nyquist pane.
void ClampXToData(PlotPane& pane);

}  // namespace vorna
