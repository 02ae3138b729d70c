/*
 * Turns presses and releases into changes of the symbol, with one tool class each for drawing,
 * selecting and placing. The tools share the carried items and snapping through SymbolEditState
 * and hand back an outcome instead of replacing themselves. Because Restart and End both lead to a
 * cancel that deletes items in transit, a finished item must have its marks cleared before either
 * is returned.
 */
#include "symbol/editor/symbol_tools.h"

#include "base/numeric.h"
#include "platform/dialogs/messages.h"
#include "schematic/drawing/view_transform.h"

namespace vorna {

Point RoundedPoint(QPointF sheetPoint) {
    return {RoundToInt(sheetPoint.x()), RoundToInt(sheetPoint.y())};
}

Point SymbolEditState::Snap(QPointF sheetPoint) const {
    return pinsCarried ? SnapToGrid(RoundedPoint(sheetPoint), kPartGrid) : RoundedPoint(sheetPoint);
}

// Needs `carrying` to be set. The undo step has to be taken before the items move, to hold the old
// positions. Forgetting the shown window at the end makes its new visibility permanent, as a later
// cancel no longer hides it.
void SymbolEditState::DropCarried(Point point, PinNaming naming) {
    if (DropChangesSymbol(symbol, *carrying, point)) PushUndo();
    DropCarriedItems(symbol, *carrying, point, naming);
    ClearMarks(symbol);
    carrying.reset();
    pinsCarried = false;
    shownWindow.reset();
}

// Not for arcs, which have a list and type of their own; any mode other than Line and Rectangle
// gives the circles.
std::vector<GraphicShape>& SymbolShapeTool::Shapes() const {
    return mode_ == SymbolMode::Line        ? state_.symbol.lines
           : mode_ == SymbolMode::Rectangle ? state_.symbol.rectangles
                                            : state_.symbol.circles;
}

void SymbolShapeTool::Start(Point point) {
    // All but the first point follow the mouse until they are clicked.
    EditMarks loose{.inTransit = true, .pointFollows = {false, true, true, true}};
    if (mode_ == SymbolMode::Arc) {
        state_.symbol.arcs.push_back({point, point, point, point, state_.lineStyle, loose});
    } else {
        loose.pointFollows = {false, true, false, false};
        Shapes().push_back({point, point, state_.lineStyle, loose});
    }
    // Anchor and pivot are the first click, where the loose points also lie, so they land right
    // under the mouse: from (10, 10) with the mouse at (30, 20), each moves by (20, 10).
    state_.carrying = Carrying{point, point};
    clickCount_ = 1;
}

// An arc takes four clicks: the first starts it, the second and third fix p2 and p3, and the last
// sets p4. The other shapes end on the second click. The undo step waits for the last click, so
// abandoning a shape leaves none behind.
ToolOutcome SymbolShapeTool::Press(QPointF sheetPoint) {
    const Point point = RoundedPoint(sheetPoint);
    if (clickCount_ == 0) {
        Start(point);
        return ToolOutcome::Stay;
    }
    if (mode_ == SymbolMode::Arc && clickCount_ < 3) {
        GraphicArc& arc = state_.symbol.arcs.back();
        (clickCount_ == 1 ? arc.p2 : arc.p3) = point;
        // The count before it is raised is also the index of the point just fixed: 1 for p2, 2 for
        // p3.
        arc.marks.pointFollows[clickCount_] = false;
        ++clickCount_;
        return ToolOutcome::Stay;
    }
    state_.PushUndo();
    if (mode_ == SymbolMode::Arc) {
        state_.symbol.arcs.back().p4 = point;
        state_.symbol.arcs.back().marks = {};
        return ToolOutcome::Restart;
    }
    Shapes().back().p2 = point;
    Shapes().back().marks = {};
    if (mode_ != SymbolMode::Line) return ToolOutcome::Restart;
    Start(point);  // Lines go on from where the last one ended.
    return ToolOutcome::Stay;
}

ToolOutcome SymbolShapeTool::RightClick() {
    return clickCount_ > 0 ? ToolOutcome::Restart : ToolOutcome::End;
}

ToolOutcome SymbolSelectTool::Press(QPointF sheetPoint) {
    if (state_.carrying) {
        state_.DropCarried(state_.Snap(sheetPoint));
        droppedOnPress_ = true;
    }
    return ToolOutcome::Stay;
}

ToolOutcome SymbolSelectTool::Release(QPointF from, QPointF to, const ItemPicker& pick) {
    // The release that belongs to a dropping click must not start a new selection; the exchange
    // clears the flag for the next one.
    if (std::exchange(droppedOnPress_, false) || state_.carrying) return ToolOutcome::Stay;
    SymbolDef& symbol = state_.symbol;
    const Point pivot = SnapToGrid(RoundedPoint((from + to) / 2), kPartGrid);
    state_.pinsCarried = false;
    int count = SelectInBox(symbol, Box::Spanning(RoundedPoint(from), RoundedPoint(to)),
                            mode_ == SymbolMode::Drag);
    // A band that encloses nothing, such as a plain click, falls back to the single item under its
    // middle.
    if (count == 0) {
        const std::optional<ItemRef> item = pick((from + to) / 2);
        if (!item) return ToolOutcome::Stay;
        SetItemMarked(symbol, *item);
        count = 1;
    }
    if (mode_ == SymbolMode::Delete) {
        if (AnyMarked(symbol)) {
            state_.PushUndo();
            DeleteItemsWith(symbol, MarkKind::Marked);
        }
        return ToolOutcome::Restart;
    }
    if (!CheckSelectionCount(symbol)) {
        ShowMessage("Too many items selected!");
        return ToolOutcome::End;
    }
    // Must be set before Snap is called, which reads it. With pins, the anchor and the later drop
    // are then both on the part grid, so the pins move by whole grid steps.
    state_.pinsCarried = AnyPinMarked(symbol);
    const Point anchor = state_.Snap(to);
    // The count can fall to 0 here, since attribute windows are not copied; then nothing is
    // carried.
    if (mode_ == SymbolMode::Duplicate) count = DuplicateSelection(symbol);
    if (count > 0) state_.carrying = Carrying{anchor, pivot};
    return ToolOutcome::Stay;
}

ToolOutcome SymbolPlaceTool::Press(QPointF sheetPoint) {
    if (mode_ == SymbolMode::PlaceWindow) {
        state_.DropCarried(state_.Snap(sheetPoint));
        return ToolOutcome::End;
    }
    state_.PushUndo();
    const Point point = state_.Snap(sheetPoint);
    if (mode_ == SymbolMode::PlacePin && IsPinAt(state_.symbol, point)) {
        ShowMessage("There's already a pin at that location!");
        return ToolOutcome::Stay;
    }
    // The new pin keeps the order and name it was given, even if another pin shares them.
    DropCarriedItems(state_.symbol, *state_.carrying, point, PinNaming::KeepNames);
    ClearMarks(state_.symbol);
    state_.carrying.reset();
    return ToolOutcome::End;
}

// Idle gives null, which the session takes as having no tool. The tools keep a reference to
// `state`, so it must outlive them.
std::unique_ptr<SymbolTool> MakeSymbolTool(SymbolEditState& state, SymbolMode mode) {
    using enum SymbolMode;
    switch (mode) {
        case Line:
        case Rectangle:
        case Circle:
        case Arc: return std::make_unique<SymbolShapeTool>(state, mode);
        case Move:
        case Drag:
        case Duplicate:
        case Delete: return std::make_unique<SymbolSelectTool>(state, mode);
        case PlaceText:
        case PlacePin:
        case PlaceWindow: return std::make_unique<SymbolPlaceTool>(state, mode);
        case Idle: break;
    }
    return nullptr;
}

}  // namespace vorna
