/// Divides a window or a page among the panes, their legends and the labels of their axes.
#pragma once

#include <QRect>

#include "waveform/viewer/model/plot_model.h"

namespace vorna {

class PlotCanvas;

struct PlotGeometry {
    int spacing = 0;  ///< Half the height of a label, and the length of a long tick.
    bool hasRoomForAxes = false;
    bool hasRoomForTraces = false;
};

/// Fills in the layout of every pane.
PlotGeometry LayOutPlot(PlotModel& plot, const PlotCanvas& canvas, const QRect& area);

/// The middle of the top of a trace's name.
QPoint LegendAnchor(const PlotPane& pane, std::size_t trace);

/// Where the pane names its horizontal quantity; empty if it doesn't.
QRect XTitleRect(const PlotPane& pane, const TextWidthFunction& widthOf);

}  // namespace vorna
