/*
 * Deletes on the release of the button, not on the press, and one thing at most: an annotation,
 * else a trace, else a pane. The press is remembered only to check the trace label.
 */
#include "waveform/viewer/tools/delete_tool.h"

#include <fmt/printf.h>

#include "waveform/viewer/model/commands/trace_commands.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {

void DeleteTool::Press(const PlotPointerEvent& event) {
    pressed_ = view_.HitTest(event.at);
}

void DeleteTool::Move(const PlotPointerEvent& event) {
    const PlotHit hit = view_.HitTest(event.at);
    if (hit.kind != PlotHit::Kind::TraceLabel) return;
    view_.ShowHint(fmt::sprintf("Left-Click to delete %s,  Right-Click to edit.",
                                view_.Plot().Panes()[hit.pane].traces[hit.index].text));
}

void DeleteTool::Release(const PlotPointerEvent& event) {
    PlotModel& plot = view_.Plot();
    const PlotHit hit = view_.HitTest(event.at);
    const std::optional<std::size_t> pane = plot.PaneRectAtPoint(event.at);
    // Tried first, so an annotation that lies over a label or in an empty pane goes alone, and
    // what is beneath it stays.
    if (const auto annotation = FindAnnotationAt(plot, event.at, view_.TextMeasure())) {
        plot.PushPlotUndo();
        std::vector<PlotAnnotation>& annotations = plot.Panes()[annotation->pane].annotations;
        annotations.erase(annotations.begin() + annotation->index);
    } else if (hit.kind == PlotHit::Kind::TraceLabel && hit == pressed_) {
        // Press and release must hit the same label, so sliding off a name before letting go
        // spares the trace.
        DeleteTrace(plot, plot.Panes()[hit.pane], hit.index, true);
    } else if (pane && plot.Panes()[*pane].traces.empty()) {
        plot.DeletePane(*pane);
    } else {
        // Nothing was deleted, so there is nothing to redraw.
        return;
    }
    view_.Redraw();
}

}  // namespace vorna
