/*
 * Tells a click from a drop by where the button is released: in another pane the trace is moved or
 * copied, on the same label a cursor is attached, and elsewhere nothing happens.
 */
#include "waveform/viewer/tools/label_drag.h"

#include "waveform/viewer/model/commands/trace_commands.h"
#include "waveform/viewer/model/cursors/window_cursors.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {

LabelDrag::LabelDrag(CRawView& view, const PlotHit& label) : PlotTool(view), label_(label) {
    const PlotPane& pane = view_.Plot().Panes()[label_.pane];
    if (pane.traces.size() > 1) view_.RaiseTrace(pane, pane.traces[label_.index]);
}

void LabelDrag::Move(const PlotPointerEvent& event) {
    // This is only the pointer's look. Release reads Ctrl again, so the key held at the drop
    // decides.
    pointer_ = event.control ? "copy-trace" : "move-trace";
}

void LabelDrag::Release(const PlotPointerEvent& event) {
    PlotModel& plot = view_.Plot();
    PlotPane& source = plot.Panes()[label_.pane];
    const std::optional<std::size_t> target = plot.PaneAtPoint(event.at);
    if (target && target != label_.pane) {
        if (event.control) {
            CopyTrace(plot, source, label_.index, plot.Panes()[*target]);
        } else {
            MoveTrace(plot, source, label_.index, plot.Panes()[*target]);
        }
        view_.Redraw();
    } else if (view_.HitTest(event.at) == label_) {
        AttachCursorAtLabel(plot, source, label_.index);
        view_.ShowCursors();
    }
}

}  // namespace vorna
