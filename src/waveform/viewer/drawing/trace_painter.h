/// Draws the curves of a trace: real, Bode, Cartesian, Nyquist, X-Y or folded into an eye.
#pragma once

#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

class PlotCanvas;

/// The palette entry of one step of a lone trace whose own entry is `first`.
std::size_t StepColor(std::size_t first, std::size_t step);

/// From `firstRow` on; the rows before it are already in the picture.
void DrawTrace(const PlotCanvas& canvas, const PlotPane& pane, const PlotTrace& trace,
               std::size_t firstRow = 0);

}  // namespace vorna
