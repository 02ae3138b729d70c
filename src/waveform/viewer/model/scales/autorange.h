/// Fits the axes of a pane to its data, with round limits.
#pragma once

#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

/// What is done to the horizontal axis before the vertical ones are fitted to what it shows.
enum class XRanging {
    Keep,
    Fit,
    FollowLiveRun,  ///< Both directions grow with room to spare, so that they seldom have to.
};

/// `withData` first moves the limits into the range of the data.
void NiceXAxis(PlotPane& pane, bool withData);
/// To the whole range of the data, rounded.
void FitXAxis(PlotPane& pane);
/// With the grid on, the first two axes get the same number of ticks.
void NiceYAxes(PlotPane& pane);

/// `plannedSpan` is the length that a live transient will reach; 0 when it is not known.
void AutorangePane(PlotPane& pane, XRanging ranging = XRanging::Keep, double plannedSpan = 0);

/// Assigns the axes anew, but each unit keeps the limits remembered for it.
void AutorangeX(PlotPane& pane);

/// The axis modes and limits for the first display of a data set.
void ResetPaneDefaults(PlotPane& pane);
/// The same when a window's data comes from another analysis than before.
void ResetPaneModes(PlotPane& pane);

bool HasDegenerateYAxis(const PlotPane& pane);
/// Fits those axes whose limits are equal or not finite.
void RepairDegenerateYAxes(PlotPane& pane);

}  // namespace vorna
