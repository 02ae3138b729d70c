/// Draws a whole plot, the same way on the screen, on paper and into a metafile. Drawing lays the
/// panes out for its canvas, so the screen must be drawn again after any other.
#pragma once

#include "waveform/viewer/drawing/plot_layout.h"

namespace vorna {

/// All but the background and the cursors.
PlotGeometry DrawPlot(const PlotCanvas& canvas, PlotModel& plot, const QRect& window);

/// With the cursors, their readings and the file's name below the plot.
void PrintPlot(const PlotCanvas& canvas, PlotModel& plot, const QRect& page, const QString& path);

}  // namespace vorna
