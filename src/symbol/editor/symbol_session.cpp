/*
 * Passes mouse events to the current tool and acts on the outcome that the tool returns, by
 * restarting or ending it. Symbol, carried items and pin snapping sit in one state that the
 * session and its tools share. A new item is added to the symbol at once with its in-transit mark,
 * and Cancel removes whatever still has that mark.
 */
#include "symbol/editor/symbol_session.h"

#include "symbol/editor/symbol_tools.h"

namespace vorna {

// The state keeps references to the symbol, the undo stack and the line style, so all three must
// outlive the session.
SymbolEditSession::SymbolEditSession(SymbolDef& symbol, SymbolUndoStack& undo,
                                     std::function<void()> changed, const LineStyle& lineStyle)
    : state_{symbol, undo, std::move(changed), lineStyle} {}

SymbolEditSession::~SymbolEditSession() = default;

// The shown window is restored before anything is deleted, while its stored index still fits the
// attribute list. The exchange empties the record, so a second Cancel changes nothing there.
void SymbolEditSession::Cancel() {
    ++revision_;
    // A window that was only shown to be placed is hidden again, so that nothing changes.
    if (const auto shown = std::exchange(state_.shownWindow, std::nullopt)) {
        state_.symbol.attributes.at(shown->first).window.justification = shown->second;
    }
    DeleteItemsWith(state_.symbol, MarkKind::InTransit);
    ClearMarks(state_.symbol);
    tool_.reset();
    state_.carrying.reset();
    state_.pinsCarried = false;
}

void SymbolEditSession::Choose(SymbolMode mode) {
    Cancel();
    tool_ = MakeSymbolTool(state_, mode);
}

// Runs after the tool's handler has returned, since both outcomes destroy the tool. Mode() is read
// before Choose cancels, or it would already be Idle.
void SymbolEditSession::Apply(ToolOutcome outcome) {
    if (outcome == ToolOutcome::Restart) Choose(Mode());
    if (outcome == ToolOutcome::End) Cancel();
}

void SymbolEditSession::Press(QPointF sheetPoint) {
    ++revision_;
    if (tool_) Apply(tool_->Press(sheetPoint));
}

void SymbolEditSession::Release(QPointF from, QPointF to, const ItemPicker& pick) {
    ++revision_;
    if (tool_) Apply(tool_->Release(from, to, pick));
}

bool SymbolEditSession::RightClick() {
    ++revision_;
    if (!tool_) return false;
    Apply(tool_->RightClick());
    return true;
}

bool SymbolEditSession::CanRotate() const {
    return state_.carrying && tool_ && tool_->TurnsCarriedItems();
}

// Only the orientation changes; the items themselves are turned when they are drawn or dropped.
void SymbolEditSession::Rotate() {
    if (CanRotate()) {
        state_.carrying->orientation = Compose(state_.carrying->orientation, Orientation::R90);
    }
}

void SymbolEditSession::Mirror() {
    if (CanRotate()) {
        state_.carrying->orientation = Compose(state_.carrying->orientation, Orientation::M0);
    }
}

void SymbolEditSession::Carry(Carrying carrying, SymbolMode mode) {
    ++revision_;
    tool_ = MakeSymbolTool(state_, mode);
    state_.carrying = carrying;
    state_.pinsCarried = mode == SymbolMode::PlacePin;
}

// Cancel has to come before the text is added, as it would delete the new item too. With position,
// anchor and pivot all at the origin, a drop at (120, 40) puts the text exactly there.
void SymbolEditSession::StartText(SchematicText text) {
    Cancel();
    text.position = {};
    text.marks = {.marked = true, .inTransit = true};
    state_.symbol.texts.push_back(std::move(text));
    Carry({}, SymbolMode::PlaceText);
}

void SymbolEditSession::StartPin(SymbolPin pin) {
    Cancel();
    pin.position = {};
    pin.marks = {.marked = true, .inTransit = true};
    state_.symbol.pins.push_back(std::move(pin));
    Carry({}, SymbolMode::PlacePin);
}

// The window is marked but not in transit, so Cancel leaves its attribute in place.
void SymbolEditSession::StartWindow(std::size_t attributeIndex) {
    AttributeWindow& window = state_.symbol.attributes.at(attributeIndex).window;
    window.marks.marked = true;
    Carry({window.position, window.position}, SymbolMode::PlaceWindow);
    if (!window.IsVisible()) {
        state_.shownWindow = {attributeIndex, window.justification};
        window.justification = Justification::Center;
    }
}

}  // namespace vorna
