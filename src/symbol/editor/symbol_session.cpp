#include "symbol/editor/symbol_session.h"

#include "base/numeric.h"
#include "platform/dialogs/messages.h"
#include "schematic/drawing/view_transform.h"

namespace vorna {
namespace {

Point Rounded(QPointF point) {
    return {RoundToInt(point.x()), RoundToInt(point.y())};
}

bool IsSelecting(SymbolMode mode) {
    using enum SymbolMode;
    return mode == Move || mode == Drag || mode == Duplicate || mode == Delete;
}

bool IsDrawing(SymbolMode mode) {
    using enum SymbolMode;
    return mode == Line || mode == Rectangle || mode == Circle || mode == Arc;
}

}  // namespace

SymbolEditSession::SymbolEditSession(SymbolDef& symbol, SymbolUndoStack& undo,
                                     std::function<void()> changed)
    : symbol_(symbol), undo_(undo), changed_(std::move(changed)) {}

Point SymbolEditSession::Snap(QPointF sheetPoint) const {
    return pinsCarried_ ? SnapToGrid(Rounded(sheetPoint), kPartGrid) : Rounded(sheetPoint);
}

void SymbolEditSession::PushUndo() {
    undo_.Push(symbol_);
    changed_();
}

void SymbolEditSession::Cancel() {
    DeleteItemsWith(symbol_, MarkKind::InTransit);
    ClearMarks(symbol_);
    mode_ = SymbolMode::Idle;
    clickCount_ = 0;
    carrying_.reset();
    pinsCarried_ = false;
}

void SymbolEditSession::Choose(SymbolMode mode) {
    Cancel();
    mode_ = mode;
}

void SymbolEditSession::AddShape(Point start) {
    const EditMarks loose{.inTransit = true, .pointFollows = {false, true, true, true}};
    if (mode_ == SymbolMode::Arc) {
        symbol_.arcs.push_back({start, start, start, start, lineStyle_, loose});
    } else {
        EditMarks marks = loose;
        marks.pointFollows = {false, true, false, false};
        auto& shapes = mode_ == SymbolMode::Line        ? symbol_.lines
                       : mode_ == SymbolMode::Rectangle ? symbol_.rectangles
                                                        : symbol_.circles;
        shapes.push_back({start, start, lineStyle_, marks});
    }
    carrying_ = Carrying{start, start};
    clickCount_ = 1;
}

void SymbolEditSession::FinishShape(Point point) {
    if (mode_ == SymbolMode::Arc) {
        GraphicArc& arc = symbol_.arcs.back();
        if (clickCount_ == 1) {
            arc.p2 = point;
            arc.marks.pointFollows[1] = false;
        } else if (clickCount_ == 2) {
            arc.p3 = point;
            arc.marks.pointFollows[2] = false;
        } else {
            PushUndo();
            symbol_.arcs.back().p4 = point;
            symbol_.arcs.back().marks = {};
            Choose(SymbolMode::Arc);
            return;
        }
        ++clickCount_;
        return;
    }
    PushUndo();
    auto& shapes = mode_ == SymbolMode::Line        ? symbol_.lines
                   : mode_ == SymbolMode::Rectangle ? symbol_.rectangles
                                                    : symbol_.circles;
    shapes.back().p2 = point;
    shapes.back().marks = {};
    if (mode_ == SymbolMode::Line) {
        AddShape(point);  // Lines go on from where the last one ended.
    } else {
        Choose(mode_);
    }
}

void SymbolEditSession::DropAt(Point point) {
    if (DropChangesSymbol(symbol_, *carrying_, point)) PushUndo();
    DropCarriedItems(symbol_, *carrying_, point);
    ClearMarks(symbol_);
    carrying_.reset();
    pinsCarried_ = false;
    if (mode_ == SymbolMode::PlaceWindow) mode_ = SymbolMode::Idle;
}

void SymbolEditSession::Press(QPointF sheetPoint) {
    if (carrying_ && (IsSelecting(mode_) || mode_ == SymbolMode::PlaceWindow)) {
        DropAt(Snap(sheetPoint));
        droppedOnPress_ = true;
    } else if (IsDrawing(mode_)) {
        const Point point = Rounded(sheetPoint);
        if (clickCount_ == 0) {
            AddShape(point);
        } else {
            FinishShape(point);
        }
    } else if (mode_ == SymbolMode::PlaceText) {
        PushUndo();
        DropCarriedItems(symbol_, *carrying_, Rounded(sheetPoint));
        ClearMarks(symbol_);
        Cancel();
    } else if (mode_ == SymbolMode::PlacePin) {
        PushUndo();
        const Point point = Snap(sheetPoint);
        if (IsPinAt(symbol_, point)) {
            ShowMessage("There's already a pin at that location!");
            return;
        }
        DropCarriedItems(symbol_, *carrying_, point, PinNaming::KeepNames);
        ClearMarks(symbol_);
        Cancel();
    }
}

void SymbolEditSession::Release(QPointF from, QPointF to, const Picker& pick) {
    if (std::exchange(droppedOnPress_, false) || !IsSelecting(mode_) || carrying_) return;
    const Point pivot = SnapToGrid(Rounded((from + to) / 2), kPartGrid);
    pinsCarried_ = false;
    int count =
        SelectInBox(symbol_, Box::Spanning(Rounded(from), Rounded(to)), mode_ == SymbolMode::Drag);
    if (count == 0) {
        const std::optional<ItemRef> item = pick((from + to) / 2);
        if (!item) return;
        SetItemMarked(symbol_, *item);
        count = 1;
    }
    if (mode_ == SymbolMode::Delete) {
        if (AnyMarked(symbol_)) {
            PushUndo();
            DeleteItemsWith(symbol_, MarkKind::Marked);
        }
        Choose(SymbolMode::Delete);
        return;
    }
    if (!CheckSelectionCount(symbol_)) {
        ShowMessage("Too many items selected!");
        Cancel();
        return;
    }
    pinsCarried_ = AnyPinMarked(symbol_);
    const Point anchor = Snap(to);
    if (mode_ == SymbolMode::Duplicate) count = DuplicateSelection(symbol_);
    if (count > 0) carrying_ = Carrying{anchor, pivot};
}

bool SymbolEditSession::RightClick() {
    const SymbolMode mode = mode_;
    if (IsSelecting(mode) || mode == SymbolMode::PlaceWindow || mode == SymbolMode::PlaceText ||
        mode == SymbolMode::PlacePin) {
        Cancel();
        return true;
    }
    if (IsDrawing(mode)) {
        const bool inProgress = clickCount_ > 0;
        Cancel();
        if (inProgress) mode_ = mode;
        return true;
    }
    return false;
}

bool SymbolEditSession::CanRotate() const {
    return carrying_ && mode_ != SymbolMode::Idle && !IsDrawing(mode_);
}

void SymbolEditSession::Rotate() {
    if (CanRotate()) carrying_->orientation = Compose(carrying_->orientation, Orientation::R90);
}

void SymbolEditSession::Mirror() {
    if (CanRotate()) carrying_->orientation = Compose(carrying_->orientation, Orientation::M0);
}

void SymbolEditSession::StartText(SchematicText text) {
    Cancel();
    text.position = {};
    text.marks = {.marked = true, .inTransit = true};
    symbol_.texts.push_back(std::move(text));
    carrying_ = Carrying{};
    mode_ = SymbolMode::PlaceText;
}

void SymbolEditSession::StartPin(SymbolPin pin) {
    Cancel();
    pin.position = {};
    pin.marks = {.marked = true, .inTransit = true};
    symbol_.pins.push_back(std::move(pin));
    carrying_ = Carrying{};
    pinsCarried_ = true;
    mode_ = SymbolMode::PlacePin;
}

void SymbolEditSession::StartWindow(std::size_t attributeIndex) {
    AttributeWindow& window = symbol_.attributes.at(attributeIndex).window;
    window.marks.marked = true;
    if (!window.IsVisible()) window.justification = Justification::Center;
    carrying_ = Carrying{window.position, window.position};
    clickCount_ = 0;
    pinsCarried_ = false;
    mode_ = SymbolMode::PlaceWindow;
}

}  // namespace vorna
