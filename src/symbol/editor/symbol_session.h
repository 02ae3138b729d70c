/// What the mouse is doing in a symbol window: the tool that is chosen and the items that it is
/// drawing or carrying. Works in sheet units, without the widget, so that it can be driven alone.
#pragma once

#include <memory>

#include "symbol/editor/symbol_tool.h"

namespace vorna {

class SymbolEditSession {
public:
    /// `changed` is called before each change that can be undone, after the undo step is taken.
    /// New shapes take `lineStyle` as it is when they are started.
    SymbolEditSession(SymbolDef& symbol, SymbolUndoStack& undo, std::function<void()> changed,
                      const LineStyle& lineStyle);
    ~SymbolEditSession();

    SymbolMode Mode() const { return tool_ ? tool_->Mode() : SymbolMode::Idle; }
    /// True while items follow the mouse and a click puts them down.
    bool IsCarrying() const { return state_.carrying.has_value(); }
    bool HasShapeInProgress() const { return tool_ && tool_->HasShapeInProgress(); }
    const Carrying* CarriedItems() const { return state_.carrying ? &*state_.carrying : nullptr; }
    /// Counts what the tools are asked to do; while it stands still and items are carried, the
    /// items at rest stay as they are.
    int Revision() const { return revision_; }
    Point Snap(QPointF sheetPoint) const { return state_.Snap(sheetPoint); }

    /// Ends what is in progress; items not yet put down are deleted.
    void Cancel();
    void Choose(SymbolMode mode);

    void Press(QPointF sheetPoint);
    /// After a press at `from`; `pick` finds the item under a click.
    void Release(QPointF from, QPointF to, const ItemPicker& pick);
    /// True when the right click was taken to end or restart a tool.
    bool RightClick();

    bool CanRotate() const;
    void Rotate();
    void Mirror();

    /// These start carrying a new item from the origin; Cancel deletes it again.
    void StartText(SchematicText text);
    void StartPin(SymbolPin pin);
    /// The window of the attribute at that index floats from where it is.
    void StartWindow(std::size_t attributeIndex);

    /// Takes an undo step for a change made outside the tools.
    void PushUndo() { state_.PushUndo(); }

private:
    void Apply(ToolOutcome outcome);
    void Carry(Carrying carrying, SymbolMode mode);

    SymbolEditState state_;
    std::unique_ptr<SymbolTool> tool_;
    int revision_ = 0;
};

}  // namespace vorna
