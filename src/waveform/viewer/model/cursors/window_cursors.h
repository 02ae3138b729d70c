/// The two cursors of a whole window: attaching them to traces, selecting and finding them.
#pragma once

#include <optional>

#include "waveform/viewer/model/plot_model.h"

namespace vorna {

/// Puts the cursor in the middle of the pane, on the trace, and selects it.
void AttachCursor(PlotModel& plot, PlotPane& pane, std::size_t cursor, std::size_t trace);

/// A click on a trace's name. The first attaches cursor 1, and later ones move the only cursor over
/// to the trace. Of two cursors the first becomes the second, and the second comes here as first.
void AttachCursorAtLabel(PlotModel& plot, PlotPane& pane, std::size_t trace);

void DetachCursor(PlotModel& plot, std::size_t cursor);
void DetachCursors(PlotModel& plot);
void SelectCursor(PlotModel& plot, std::size_t cursor);
void SetCursorSide(PlotModel& plot, std::size_t cursor, AxisSide side);

/// The selected cursor, else the first that is shown.
std::optional<std::size_t> ActiveCursor(const PlotModel& plot);

/// The column at which a pane repeats the vertical line of a cursor that another pane shows.
std::optional<int> MirroredCursorColumn(const PlotModel& plot, const PlotPane& pane,
                                        std::size_t cursor);

/// The cursor whose line, or mirrored line, is near the point.
std::optional<std::size_t> HitTestCursor(const PlotModel& plot, Point point,
                                         bool secondFirst = false);

/// Follows the mouse in `pane`, which shows the cursor or mirrors it.
void DragCursor(PlotModel& plot, const PlotPane& pane, std::size_t cursor, int column);

}  // namespace vorna
