/// Hands out the palette's colours so that the traces of a window share them evenly.
#pragma once

#include <span>

#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

/// Colours the traces that have none, then moves traces off colours that are used too often, unless
/// the user chose them. Traces with the same text count as one.
void AssignTraceColors(std::span<PlotPane> panes);

/// The colour of the first trace with that text, if there is one.
TraceColor FindTraceColor(std::span<const PlotPane> panes, std::string_view text);

}  // namespace vorna
