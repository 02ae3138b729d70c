/// Draws what surrounds the curves of a pane: grid, ticks, labels, frame and legend.
#pragma once

#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

class PlotCanvas;

void DrawPaneAxes(const PlotCanvas& canvas, const PlotPane& pane, int spacing, bool active);
void DrawLegend(const PlotCanvas& canvas, const PlotPane& pane);

}  // namespace vorna
