/// What the mouse is doing in a symbol window: the tool that is chosen and the items that it is
/// drawing or carrying. Works in sheet units, without the widget, so that it can be driven alone.
#pragma once

#include <QPointF>
#include <functional>
#include <optional>

#include "symbol/editor/symbol_edits.h"

namespace vorna {

enum class SymbolMode {
    Idle,
    Line,
    Rectangle,
    Circle,
    Arc,
    Move,
    Drag,
    Duplicate,
    Delete,
    PlaceText,
    PlacePin,
    PlaceWindow,
};

class SymbolEditSession {
public:
    /// Finds the one item under a point when a click encloses nothing.
    using Picker = std::function<std::optional<ItemRef>(QPointF sheetPoint)>;

    /// `changed` is called before each change that can be undone, after the undo step is taken.
    SymbolEditSession(SymbolDef& symbol, SymbolUndoStack& undo, std::function<void()> changed);

    SymbolMode Mode() const { return mode_; }
    /// True while items follow the mouse and a click puts them down.
    bool IsCarrying() const { return carrying_.has_value(); }
    bool HasShapeInProgress() const { return clickCount_ > 0; }
    const Carrying* CarriedItems() const { return carrying_ ? &*carrying_ : nullptr; }
    /// Pins snap to the part grid, everything else to whole units.
    Point Snap(QPointF sheetPoint) const;
    bool PinsCarried() const { return pinsCarried_; }

    /// Ends what is in progress; items not yet put down are deleted.
    void Cancel();
    void Choose(SymbolMode mode);
    /// For the shapes drawn from now on.
    void SetLineStyle(LineStyle style) { lineStyle_ = style; }

    void Press(QPointF sheetPoint);
    /// After a press at `from`; `pick` finds the item under a click.
    void Release(QPointF from, QPointF to, const Picker& pick);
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

    /// Takes an undo step for a change made outside the session.
    void PushUndo();

private:
    void AddShape(Point start);
    void FinishShape(Point point);
    void DropAt(Point point);

    SymbolDef& symbol_;
    SymbolUndoStack& undo_;
    std::function<void()> changed_;
    SymbolMode mode_ = SymbolMode::Idle;
    int clickCount_ = 0;
    std::optional<Carrying> carrying_;
    bool pinsCarried_ = false;
    bool droppedOnPress_ = false;
    LineStyle lineStyle_ = LineStyle::Solid;
};

}  // namespace vorna
