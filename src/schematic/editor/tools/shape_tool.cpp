/*
 * Collects clicked points until one click completes the shape and adds it to the sheet. AddShape
 * serves both the sheet and the preview, letting the pointer stand in for points not yet clicked.
 */
#include "schematic/editor/tools/shape_tool.h"

#include "schematic/drawing/symbol_drawing.h"
#include "schematic/editor/view/drx_view.h"

namespace vorna {
namespace {

constexpr std::size_t kBoxPoints = 2;
constexpr std::size_t kArcPoints = 4;

}  // namespace

Point ShapeTool::Snap(const PointerEvent& event) const {
    // Only an arc gets as far as two fixed points; its two ends then follow the pointer off the
    // grid.
    const bool free = event.Ctrl() || fixed_.size() >= kBoxPoints;
    return free ? event.sheet : SnapToGrid(event.sheet, kPartGrid);
}

void ShapeTool::AddShape(Graphics& graphics, Point pointer) const {
    const auto at = [&](std::size_t index) {
        return index < fixed_.size() ? fixed_[index] : pointer;
    };
    const GraphicShape shape = {pointer, at(0), style_};
    switch (kind_) {
        case ShapeKind::Line: return graphics.lines.push_back(shape);
        case ShapeKind::Rectangle: return graphics.rectangles.push_back(shape);
        case ShapeKind::Circle: return graphics.circles.push_back(shape);
        case ShapeKind::Arc: return graphics.arcs.push_back({at(0), at(1), at(2), at(3), style_});
    }
}

void ShapeTool::ActAt(Point point, const PointerEvent& /*event*/) {
    // The completing click is not stored but passed on as the pointer, so a line is finished with
    // 1 point fixed and an arc with 3.
    if (fixed_.size() + 1 < (kind_ == ShapeKind::Arc ? kArcPoints : kBoxPoints)) {
        return fixed_.push_back(point);
    }
    Doc().PushUndo();
    AddShape(GetSheet(), point);
    if (kind_ != ShapeKind::Line) return GetView().CancelEditMode();
    Doc().TidyAndRefit();
    // The end of this line is the start of the next.
    fixed_ = {point};
}

void ShapeTool::PaintAt(Point point, SheetPainter& painter) const {
    if (fixed_.empty()) return;
    Graphics preview;
    AddShape(preview, point);
    for (const GraphicArc& arc : preview.arcs) {
        painter.UseFeedbackPen();
        painter.DrawEllipse(Box::Spanning(arc.p1, arc.p2));
    }
    DrawShapes(painter, preview);
}

}  // namespace vorna
