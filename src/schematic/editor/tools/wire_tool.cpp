/*
 * Turns clicks into a chain of wires. The first click sets the start; the next adds the segment
 * the overlay shows, updates the netlist and, where its end is still free, starts again from
 * there. Pointer moves settle beforehand whether the segment is kept orthogonal.
 */
#include "schematic/editor/tools/wire_tool.h"

#include <utility>

#include "schematic/drawing/sheet_drawing.h"
#include "schematic/editor/editing/wiring.h"
#include "schematic/editor/view/drx_view.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

void DrawCrossHair(SheetPainter& painter, Point point) {
    const Box area = painter.DeviceArea();
    painter.UseFeedbackPen();
    painter.DrawSegment({area.x1, point.y}, {area.x2, point.y});
    painter.DrawSegment({point.x, area.y1}, {point.x, area.y2});
}

}  // namespace

void WireTool::OnMove(const PointerEvent& event) {
    // With the setting on, holding Ctrl gives true != true, so the segment runs freely.
    orthogonal_ = Drafting().orthogonalSnap != event.Ctrl();
    DraftingTool::OnMove(event);
}

bool WireTool::OnRightPress(const PointerEvent& /*event*/) {
    // True makes the tool stack ignore the release, so the mode goes on; without a start the same
    // click ends it.
    return std::exchange(start_, std::nullopt).has_value();
}

Point WireTool::SegmentEnd(Point pointer) const {
    return orthogonal_ ? MakeSegmentOrthogonal(*start_, pointer) : pointer;
}

void WireTool::ActAt(Point point, const PointerEvent& event) {
    if (!start_) {
        start_ = point;
        return;
    }
    const Point end = SegmentEnd(point);
    Doc().PushUndo();
    if (end != *start_) {
        GetSheet().wires.push_back({*start_, end});
        if (event.Alt()) Doc().UpdateNetlist(DoubledWires::RemoveBoth);
        Doc().UpdateNetlist();
    }
    const bool goesOn = !event.Alt() && IsFreeWireEnd(GetSheet(), end);
    start_ = goesOn ? std::optional(end) : std::nullopt;
}

void WireTool::PaintAt(Point point, SheetPainter& painter) const {
    DrawCrossHair(painter, point);
    if (start_) DrawWire(painter, {*start_, SegmentEnd(point)});
}

}  // namespace vorna
