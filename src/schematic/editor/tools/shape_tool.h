/// Draws lines, rectangles, circles and arcs, one point for each click.
#pragma once

#include <vector>

#include "schematic/editor/tools/drafting_tool.h"
#include "schematic/model/records/graphics.h"

namespace vorna {

enum class ShapeKind { Line, Rectangle, Circle, Arc };

/// Lines are drawn as a chain; any other shape ends the mode. An arc takes the two corners of its
/// ellipse's box and then its two ends.
class ShapeTool : public DraftingTool {
public:
    ShapeTool(CDrxView& view, ShapeKind kind, LineStyle style)
        : DraftingTool(view), kind_(kind), style_(style) {}

    void SetStyle(LineStyle style) { style_ = style; }
    std::string_view CursorName() const override { return "draw"; }

private:
    Point Snap(const PointerEvent& event) const override;
    void ActAt(Point point, const PointerEvent& event) override;
    void PaintAt(Point point, SheetPainter& painter) const override;
    /// Adds the shape, with the points that are not yet fixed at `pointer`.
    void AddShape(Graphics& graphics, Point pointer) const;

    ShapeKind kind_;
    LineStyle style_;
    std::vector<Point> fixed_;
};

}  // namespace vorna
