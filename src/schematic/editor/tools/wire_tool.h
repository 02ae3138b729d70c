/// Draws wires, one straight segment for each click.
#pragma once

#include "schematic/editor/tools/drafting_tool.h"

namespace vorna {

/// A chain of segments goes on until one ends on something. Ctrl inverts the setting that keeps
/// them horizontal or vertical; Alt ends the chain, and erases a wire that is drawn over.
class WireTool : public DraftingTool {
public:
    using DraftingTool::DraftingTool;

    void OnMove(const PointerEvent& event) override;
    /// Drops the unfinished segment, if there is one.
    bool OnRightPress(const PointerEvent& event) override;

private:
    void ActAt(Point point, const PointerEvent& event) override;
    void PaintAt(Point point, SheetPainter& painter) const override;
    Point SegmentEnd(Point pointer) const;

    std::optional<Point> start_;
    bool orthogonal_ = true;  ///< Of the segment shown last, which is the one that a click gives.
};

}  // namespace vorna
