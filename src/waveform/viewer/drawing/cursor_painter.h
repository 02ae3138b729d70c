/// Draws the cursors over a finished plot.
#pragma once

#include "waveform/viewer/model/plot_model.h"

namespace vorna {

class PlotCanvas;

/// Their crossing lines, and the vertical ones again in the other panes.
void DrawCursors(const PlotCanvas& canvas, const PlotModel& plot);

/// A dotted box around the name of each trace that carries a cursor.
void DrawCursorLabelMarks(const PlotCanvas& canvas, const PlotModel& plot);

}  // namespace vorna
