/// The edits of a symbol that its window makes with the mouse, as plain functions: pin numbering
/// and naming, selection, duplication, carrying and dropping, deletion, hit tests and undo.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/records/orientation.h"
#include "schematic/model/records/symbol_def.h"

namespace vorna {

/// The smallest order from 1 that no pin has.
int NextFreeSpiceOrder(const SymbolDef& symbol);
/// False when two or more pins have this order.
bool IsSpiceOrderUnique(const SymbolDef& symbol, int order);
/// False when two or more pins have this name, whatever its case.
bool IsPinNameUnique(const SymbolDef& symbol, std::string_view name);
/// "A" gives "A1", "A9" "A10" and "OUT07" "OUT8"; the number at the end counts up.
std::string NextNumberedName(std::string_view name);
bool IsPinAt(const SymbolDef& symbol, Point point);

/// The code under which a label or text that is turned with its symbol reads the same way.
Justification OrientJustificationByMatrix(Justification code, Orientation orientation);

/// The symbol as it is to be kept: items that are not yet put down left out, marks cleared.
SymbolDef SettledCopy(const SymbolDef& symbol);

void ClearMarks(SymbolDef& symbol);
bool AnyMarked(const SymbolDef& symbol);
bool AnyInTransit(const SymbolDef& symbol);
enum class MarkKind { Marked, InTransit };
/// Deletes every item that carries the mark; an attribute goes with its window.
void DeleteItemsWith(SymbolDef& symbol, MarkKind kind);

/// Marks what lies inside `box` (borders included). In the Drag tool the shapes that lie partly
/// inside get their inside points to follow. Returns how many items are marked or follow.
int SelectInBox(SymbolDef& symbol, const Box& box, bool dragging);
/// True when fewer than 512 items of each kind are chosen.
bool CheckSelectionCount(const SymbolDef& symbol);
bool AnyPinMarked(const SymbolDef& symbol);

/// Copies every marked item (attribute windows excepted); the copies are marked and in transit,
/// the originals lose their mark. Returns the number of copies.
int DuplicateSelection(SymbolDef& symbol);

/// What is being carried: picked up at `anchor`, turned about `pivot`.
struct Carrying {
    Point anchor;
    Point pivot;
    Orientation orientation = Orientation::R0;

    /// Where the point `q` of a carried item goes when it is put down at `drop`.
    Point Map(Point q, Point drop) const {
        return pivot + OrientPoint(q - pivot, orientation) + (drop - anchor);
    }
};

/// True when dropping at `drop` changes the symbol, so that an undo step is due first.
bool DropChangesSymbol(const SymbolDef& symbol, const Carrying& carrying, Point drop);
enum class PinNaming { KeepNames, MakeUnique };
/// Puts the marked items down at `drop`, and moves the following points of the shapes that are
/// stretched. With MakeUnique, pins that now share an order or a name get a free order and a
/// numbered name.
void DropCarriedItems(SymbolDef& symbol, const Carrying& carrying, Point drop,
                      PinNaming naming = PinNaming::MakeUnique);

/// The symbol with its carried and stretched items where they would be dropped, for drawing.
SymbolDef CarriedPicture(const SymbolDef& symbol, const Carrying& carrying, Point drop);

/// Which item lies under a point, by kind and index.
struct ItemRef {
    enum class Kind { Line, Rectangle, Circle, Arc, Text, Pin, Window } kind;
    int index;
    friend bool operator==(ItemRef, ItemRef) = default;
};

/// The size of a text on the screen, in sheet units.
using TextMeasure = std::function<QSizeF(std::string_view)>;

std::optional<int> HitLine(const SymbolDef& symbol, Point point);
std::optional<int> HitCircle(const SymbolDef& symbol, Point point);
std::optional<int> HitArc(const SymbolDef& symbol, Point point);
std::optional<int> HitRectangleEdge(const SymbolDef& symbol, Point point);
std::optional<int> HitRectangleBox(const SymbolDef& symbol, Point point);
std::optional<int> HitPin(const SymbolDef& symbol, QPointF point, const TextMeasure& measure);
std::optional<int> HitText(const SymbolDef& symbol, QPointF point, const TextMeasure& measure);
/// `windowText` gives the text shown in an attribute's window.
std::optional<int> HitAttributeWindow(const SymbolDef& symbol, QPointF point,
                                      const TextMeasure& measure,
                                      const std::function<std::string(AttributeId)>& windowText);

void SetItemMarked(SymbolDef& symbol, ItemRef item);

/// The text shown in an attribute's window while the symbol is edited.
std::string AttributeWindowText(const SymbolDef& symbol, AttributeId id);

/// Whole copies of the symbol, one for each step that can be undone. The owner marks its document
/// modified on every step, undone and redone ones included.
class SymbolUndoStack {
public:
    /// Keeps `history` steps and at least one.
    explicit SymbolUndoStack(int history);

    /// Before a change of `symbol`; forgets what could be redone.
    void Push(const SymbolDef& symbol);
    /// Both return false, leaving `symbol` alone, when there is nothing to undo or redo.
    bool Undo(SymbolDef& symbol);
    bool Redo(SymbolDef& symbol);
    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const;

private:
    enum class LastAction { Edit, Undo, Redo };

    std::vector<std::optional<SymbolDef>> slots_;
    int index_ = 0;
    LastAction last_ = LastAction::Edit;
};

}  // namespace vorna
