/// The user's changes to which traces and steps are shown. Each takes an undo snapshot if it can be
/// undone. Without `autorange` every unit keeps its limits, and only new axes are fitted.
#pragma once

#include <span>
#include <string>

#include "waveform/viewer/model/plot_model.h"

namespace vorna {

/// Texts that do not compile are passed over.
void AddTraces(PlotModel& plot, PlotPane& pane, std::span<const std::string> texts, bool autorange);

/// Leaves the pane with just these traces; those that it had keep their colours and cursors.
void SetVisibleTraces(PlotModel& plot, PlotPane& pane, std::span<const std::string> texts,
                      bool autorange);

void DeleteTrace(PlotModel& plot, PlotPane& pane, std::size_t trace, bool autorange);

/// An empty text, or one that does not compile, leaves the old one. Returns where the trace stands
/// afterwards, since another unit may move it.
std::size_t EditTrace(PlotModel& plot, PlotPane& pane, std::size_t trace, std::string_view text,
                      TraceColor color);

/// Cursors on the trace move along with it.
void MoveTrace(PlotModel& plot, PlotPane& source, std::size_t trace, PlotPane& target);
void CopyTrace(PlotModel& plot, const PlotPane& source, std::size_t trace, PlotPane& target);

/// A variable or expression clicked in a schematic, for the active pane. It is added if it is not
/// shown; clicked twice in a row it is left alone in the pane. Returns whether anything changed.
bool ProbeTrace(PlotModel& plot, std::string_view text, bool remove, bool autorange);

void ResetColors(PlotModel& plot);

/// Cursors on the steps that this hides are taken away.
void SetVisibleSteps(PlotPane& pane, std::vector<bool> visible, bool autorange);

}  // namespace vorna
