/*
 * Finds what is under the pointer and turns a press into the gesture or request that suits it.
 * Locate stores the hit, from which the pointer shape, the hint and the press follow; the derived
 * modes change just what happens away from labels and cursors.
 */
#include "waveform/viewer/tools/pointing_tool.h"

#include "waveform/viewer/model/commands/zoom_commands.h"
#include "waveform/viewer/raw_view.h"
#include "waveform/viewer/tools/cursor_drag.h"
#include "waveform/viewer/tools/label_drag.h"
#include "waveform/viewer/tools/zoom_box.h"

namespace vorna {

using Kind = PlotHit::Kind;

std::string_view PointingTool::Pointer() const {
    switch (hit_.kind) {
        case Kind::TraceLabel:
        case Kind::XTitle: return "hand";
        case Kind::Cursor: return CursorDrag::PointerOf(hit_.index);
        // Axes alternate between the sides: 0 and 2 are on the left, 1 is on the right.
        case Kind::VerticalAxis: return hit_.index % 2 == 0 ? "left-axis" : "right-axis";
        case Kind::HorizontalAxis: return "horizontal-axis";
        default: return BackgroundPointer();
    }
}

void PointingTool::Locate(Point point) {
    hit_ = view_.HitTest(point);
    const bool onAxis = hit_.kind == Kind::VerticalAxis || hit_.kind == Kind::HorizontalAxis;
    if (onAxis && !OffersAxes()) hit_ = {Kind::Plot, hit_.pane};
}

void PointingTool::Move(const PlotPointerEvent& event) {
    Locate(event.at);
    view_.ShowHint(HoverHint(view_.Plot(), hit_, event.at, view_.Settings().NumberNotation()));
}

void PointingTool::Press(const PlotPointerEvent& event) {
    // Looks again, since moves during a gesture go to the gesture and leave hit_ as it was.
    Locate(event.at);
    if (hit_.kind == Kind::Cursor) {
        view_.Tools().BeginGesture(std::make_shared<CursorDrag>(view_, hit_));
    } else if (hit_.kind == Kind::TraceLabel && event.control) {
        emit view_.MeasurementRequested(hit_.pane, hit_.index);
    } else if (hit_.kind == Kind::TraceLabel) {
        view_.Tools().BeginGesture(std::make_shared<LabelDrag>(view_, hit_));
    } else if (hit_.kind != Kind::XTitle) {
        PressBackground(event.at);
    }
}

void PointingTool::PressBackground(Point point) {
    view_.Tools().BeginGesture(std::make_shared<ZoomBox>(view_, point));
}

void PlotZoomAreaTool::PressBackground(Point point) {
    // The mode must end first: EndMode also ends a gesture, so in the other order it would drop
    // the new box.
    view_.Tools().EndMode();
    PointingTool::PressBackground(point);
}

void PlotPanTool::PressBackground(Point point) {
    PlotModel& plot = view_.Plot();
    // A point in no pane pans the active one.
    PanTo(plot, plot.Panes()[plot.PaneAtPoint(point).value_or(plot.ActivePaneIndex())], point);
    view_.Redraw();
}

}  // namespace vorna
