/// The mouse tools of a symbol window: drawing shapes, choosing items to carry or delete, and
/// placing a new text, pin or attribute window.
#pragma once

#include <memory>

#include "symbol/editor/symbol_tool.h"

namespace vorna {

/// Lines, rectangles, circles and arcs, one click for each point; lines go on from their end.
class SymbolShapeTool : public SymbolTool {
public:
    SymbolShapeTool(SymbolEditState& state, SymbolMode mode) : state_(state), mode_(mode) {}

    SymbolMode Mode() const override { return mode_; }
    ToolOutcome Press(QPointF sheetPoint) override;
    /// Drops the shape in progress and keeps the tool, or leaves it when there is none.
    ToolOutcome RightClick() override;
    bool TurnsCarriedItems() const override { return false; }
    bool HasShapeInProgress() const override { return clickCount_ > 0; }

private:
    void Start(Point point);
    std::vector<GraphicShape>& Shapes() const;

    SymbolEditState& state_;
    SymbolMode mode_;
    int clickCount_ = 0;
};

/// Move, Drag, Duplicate and Delete: a band or a click chooses, a further click drops.
class SymbolSelectTool : public SymbolTool {
public:
    SymbolSelectTool(SymbolEditState& state, SymbolMode mode) : state_(state), mode_(mode) {}

    SymbolMode Mode() const override { return mode_; }
    ToolOutcome Press(QPointF sheetPoint) override;
    ToolOutcome Release(QPointF from, QPointF to, const ItemPicker& pick) override;

private:
    SymbolEditState& state_;
    SymbolMode mode_;
    bool droppedOnPress_ = false;  ///< The release that follows chooses nothing.
};

/// A new text or pin, or an attribute window, that follows the mouse until a click puts it down.
class SymbolPlaceTool : public SymbolTool {
public:
    SymbolPlaceTool(SymbolEditState& state, SymbolMode mode) : state_(state), mode_(mode) {}

    SymbolMode Mode() const override { return mode_; }
    ToolOutcome Press(QPointF sheetPoint) override;

private:
    SymbolEditState& state_;
    SymbolMode mode_;
};

std::unique_ptr<SymbolTool> MakeSymbolTool(SymbolEditState& state, SymbolMode mode);

}  // namespace vorna
