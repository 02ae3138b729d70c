/// Zooming and panning. Each takes an undo snapshot.
#pragma once

#include "waveform/viewer/model/plot_model.h"

namespace vorna {

/// To the box between two pixels, or only to its columns. False if it encloses nothing. During a
/// live display it holds the view.
bool ZoomToBox(PlotModel& plot, PlotPane& pane, Point from, Point to, bool horizontalOnly = false);

void ZoomBack(PlotModel& plot, PlotPane& pane);

/// Centres the linear axes on a pixel, as far as the data reaches.
void PanTo(PlotModel& plot, PlotPane& pane, Point centre);

/// Fits one pane, and gives all others its horizontal axis.
void ZoomPaneToFit(PlotModel& plot, PlotPane& pane);

}  // namespace vorna
