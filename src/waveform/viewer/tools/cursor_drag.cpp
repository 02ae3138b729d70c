/*
 * Selects the grabbed cursor once, then passes the x of each mouse move to DragCursor; the height
 * of the pointer plays no part.
 */
#include "waveform/viewer/tools/cursor_drag.h"

#include "waveform/viewer/model/cursors/window_cursors.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {

CursorDrag::CursorDrag(CRawView& view, const PlotHit& grabbed) : PlotTool(view), grabbed_(grabbed) {
    SelectCursor(view_.Plot(), grabbed_.index);
}

void CursorDrag::Move(const PlotPointerEvent& event) {
    PlotModel& plot = view_.Plot();
    DragCursor(plot, plot.Panes()[grabbed_.pane], grabbed_.index, event.at.x);
    view_.ShowCursors();
}

}  // namespace vorna
