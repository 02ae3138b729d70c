/// Draws the user's lines, arrows, boxes, circles and texts.
#pragma once

#include "waveform/viewer/model/annotations.h"

namespace vorna {

class PlotCanvas;

void DrawAnnotation(const PlotCanvas& canvas, const PendingAnnotation& annotation);

/// All of the pane's but those that are being moved.
void DrawAnnotations(const PlotCanvas& canvas, const PlotPane& pane);

}  // namespace vorna
