/// The interface of the mouse tools of a symbol window, and the state that they share: the symbol,
/// its undo steps and the items that follow the mouse.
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

/// What the tools of one window work on.
struct SymbolEditState {
    SymbolDef& symbol;
    SymbolUndoStack& undo;
    std::function<void()> changed;
    /// The style of new shapes as it is when each one is started.
    const LineStyle& lineStyle;
    std::optional<Carrying> carrying = {};
    bool pinsCarried = false;  ///< Pins snap to the part grid, everything else to whole units.
    /// A hidden window that was shown to be placed, with what hid it; hidden again on cancel.
    std::optional<std::pair<std::size_t, Justification>> shownWindow = {};

    /// Before a change that can be undone.
    void PushUndo() {
        undo.Push(symbol);
        changed();
    }
    Point Snap(QPointF sheetPoint) const;
    /// Puts the carried items down, after an undo step if that changes anything.
    void DropCarried(Point point, PinNaming naming = PinNaming::MakeUnique);
};

Point RoundedPoint(QPointF sheetPoint);

/// Finds the one item under a point when a click encloses nothing.
using ItemPicker = std::function<std::optional<ItemRef>(QPointF sheetPoint)>;

/// What the window does after a tool has handled an event.
enum class ToolOutcome {
    Stay,     ///< The tool goes on.
    Restart,  ///< The tool is chosen afresh.
    End,      ///< Back to no tool.
};

class SymbolTool {
public:
    virtual ~SymbolTool() = default;

    virtual SymbolMode Mode() const = 0;
    virtual ToolOutcome Press(QPointF /*sheetPoint*/) { return ToolOutcome::Stay; }
    virtual ToolOutcome Release(QPointF /*from*/, QPointF /*to*/, const ItemPicker& /*pick*/) {
        return ToolOutcome::Stay;
    }
    virtual ToolOutcome RightClick() { return ToolOutcome::End; }
    /// Whether Rotate and Mirror act on what the tool carries.
    virtual bool TurnsCarriedItems() const { return true; }
    virtual bool HasShapeInProgress() const { return false; }
};

}  // namespace vorna
