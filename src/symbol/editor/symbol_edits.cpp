/*
 * Holds the editing operations on a symbol: choosing items, carrying and dropping them, finding
 * what lies under a point, and undo. Marks inside the records link these steps: a selection sets
 * them, MapCarried moves what they name, and deletion or duplication reads them. An item is either
 * marked whole or has single points that follow. The in-transit mark is for items not yet placed,
 * which settled copies for files and undo leave out. The undo stack expects the symbol as it was
 * before a change.
 */
#include "symbol/editor/symbol_edits.h"

#include <cctype>
#include <limits>

#include "base/numeric.h"
#include "base/text.h"
#include "schematic/drawing/view_transform.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/attribute_table.h"
#include "schematic/model/layout/distances.h"

namespace vorna {
namespace {

// The limit itself is already too many: 511 chosen items of a kind pass, 512 do not.
constexpr int kMaxChosenOfAKind = 512;
// Bounds the renaming of one dropped pin; after that many tries it keeps the last name reached,
// even if another pin has it.
constexpr int kRenamingAttempts = 1000;

/// Calls `visit` with each list of records that carry marks, attribute windows excepted.
template <class Symbol, class Visitor>
void ForEachList(Symbol& symbol, Visitor visit) {
    visit(symbol.texts);
    visit(symbol.pins);
    visit(symbol.lines);
    visit(symbol.rectangles);
    visit(symbol.circles);
    visit(symbol.arcs);
}

/// Calls `visit` with the marks of every record of the symbol, attribute windows included.
template <class Symbol, class Visitor>
void ForEachMarks(Symbol& symbol, Visitor visit) {
    ForEachList(symbol, [&](auto& list) {
        for (auto& item : list) visit(item.marks);
    });
    for (auto& attribute : symbol.attributes) visit(attribute.window.marks);
}

// Counts an item that is only stretched as chosen too, unlike tests of `marked` alone.
bool IsChosen(const EditMarks& marks) {
    return marks.marked || marks.AnyPointFollows();
}

/// Whether each point lies in the box; a whole item inside is marked, one partly inside in the
/// Drag tool gets those points to follow.
template <std::size_t N>
EditMarks MarksInside(const Box& box, const std::array<Point, N>& points, bool dragging) {
    // A line with its first end inside gives pointFollows {true, false} when dragging, and no
    // marks at all otherwise. With both ends inside, fresh marks are returned that have `marked`
    // set and no following points, so the two states do not mix.
    EditMarks marks;
    bool all = true;
    for (std::size_t i = 0; i < N; ++i) {
        const bool inside = box.Contains(points[i]);
        all = all && inside;
        if (dragging) marks.pointFollows[i] = inside;
    }
    if (all) return {.marked = true};
    return marks;
}

std::array<Point, 2> PointsOf(const GraphicShape& shape) {
    return {shape.p1, shape.p2};
}
std::array<Point, 4> PointsOf(const GraphicArc& arc) {
    return {arc.p1, arc.p2, arc.p3, arc.p4};
}

Point* PointAt(GraphicShape& shape, int i) {
    return i == 0 ? &shape.p1 : &shape.p2;
}
Point* PointAt(GraphicArc& arc, int i) {
    Point* points[] = {&arc.p1, &arc.p2, &arc.p3, &arc.p4};
    return points[i];
}

// Moves the marked items and following points from where they were picked up to `drop`, turned by
// the carried orientation. The marks stay set, so the caller decides when the items are settled.
// With `settlePins`, marked pins also get a free order and name.
void MapCarried(SymbolDef& symbol, const Carrying& carrying, Point drop, bool settlePins) {
    const Orientation orientation = carrying.orientation;
    const auto map = [&](Point& point) { point = carrying.Map(point, drop); };
    const auto moveShapes = [&](std::vector<GraphicShape>& shapes) {
        for (GraphicShape& shape : shapes) {
            if (shape.marks.marked) {
                map(shape.p1);
                map(shape.p2);
            } else if (shape.marks.AnyPointFollows()) {
                // One test is enough for two points: had both been inside the box, MarksInside
                // would have marked the whole shape.
                map(*PointAt(shape, shape.marks.pointFollows[0] ? 0 : 1));
            }
        }
    };
    moveShapes(symbol.lines);
    moveShapes(symbol.rectangles);
    moveShapes(symbol.circles);
    for (GraphicArc& arc : symbol.arcs) {
        if (arc.marks.marked) {
            for (int i = 0; i < 4; ++i) map(*PointAt(arc, i));
            // A mirrored arc keeps its sweep.
            if (IsMirrored(orientation)) std::swap(arc.p3, arc.p4);
        } else {
            // Here the points move singly and p3 and p4 are not exchanged, even when mirrored, as
            // the others stay in place.
            for (int i = 0; i < 4; ++i) {
                if (arc.marks.pointFollows[i]) map(*PointAt(arc, i));
            }
        }
    }
    for (std::size_t i = 0; i < symbol.pins.size(); ++i) {
        SymbolPin& pin = symbol.pins[i];
        if (!pin.marks.marked) continue;
        map(pin.position);
        pin.justification = OrientJustificationByMatrix(pin.justification, orientation);
        // Pins are settled one after another, each against the list as it then is. With orders 1
        // and 2 and carried copies of both, the first copy finds 1 used twice and takes 3; the
        // second finds 2 used twice and takes 4.
        if (!settlePins) continue;
        if (!IsSpiceOrderUnique(symbol, pin.spiceOrder))
            pin.spiceOrder = NextFreeSpiceOrder(symbol);
        // The name counts up until no other pin has it: a copy of A1 becomes A2, or A3 where A2
        // exists.
        for (int attempt = 0; attempt < kRenamingAttempts && !IsPinNameUnique(symbol, pin.name);
             ++attempt) {
            pin.name = NextNumberedName(pin.name);
        }
    }
    for (SchematicText& text : symbol.texts) {
        if (!text.marks.marked) continue;
        map(text.position);
        text.justification = OrientJustificationByMatrix(text.justification, orientation);
    }
    for (Attribute& attribute : symbol.attributes) {
        AttributeWindow& window = attribute.window;
        // A hidden window keeps its position even if marked.
        if (!window.marks.marked || !window.IsVisible()) continue;
        map(window.position);
        window.justification = OrientJustificationByMatrix(window.justification, orientation);
    }
}

/// The box of a text of this size at its anchor, by justification; empty for a code without one.
std::optional<QRectF> TextBox(QPointF anchor, QSizeF size, Justification code) {
    const double w = size.width();
    const double h = size.height();
    const double x = anchor.x();
    const double y = anchor.y();
    using enum Justification;
    // The y axis points down, so Top hangs the text below its anchor. Left at (10, 20) with size
    // 30 by 8 gives the box from (10, 16) to (40, 24). The V codes exchange width and height: VTop
    // there gives (10, 5) to (18, 35).
    switch (code) {
        case Left: return QRectF(x, y - h / 2, w, h);
        case Right: return QRectF(x - w, y - h / 2, w, h);
        case Top: return QRectF(x - w / 2, y, w, h);
        case Bottom: return QRectF(x - w / 2, y - h, w, h);
        case Center: return QRectF(x - w / 2, y - h / 2, w, h);
        case VTop: return QRectF(x, y - w / 2, h, w);
        case VBottom: return QRectF(x - h, y - w / 2, h, w);
        case VRight: return QRectF(x - h / 2, y, h, w);
        case VLeft: return QRectF(x - h / 2, y - w, h, w);
        case VCenter: return QRectF(x - h / 2, y - w / 2, h, w);
        default: return std::nullopt;
    }
}

// Points on the border are outside, so a box without width or height contains nothing.
bool StrictlyInside(const QRectF& box, QPointF point) {
    return box.left() < point.x() && point.x() < box.right() && box.top() < point.y() &&
           point.y() < box.bottom();
}

// Gives the index of the closest shape, the earliest one on a tie, and nothing for an empty list.
template <class Shape, class Distance>
std::optional<int> Nearest(const std::vector<Shape>& shapes, Point point, Distance distance) {
    std::optional<int> best;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const int d = distance(shapes[i], point);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    // The callers pass squared distances. A point one unit off both ways (1 + 1 = 2) still hits;
    // one two units straight off (4) does not.
    return best && bestDistance <= 2 ? best : std::nullopt;
}

}  // namespace

int NextFreeSpiceOrder(const SymbolDef& symbol) {
    const auto count = static_cast<long long>(symbol.pins.size());
    if (count >= std::numeric_limits<int>::max()) return -1;
    // Among the numbers 1 to count + 1 at least one is free, because count pins can use no more
    // than count of them. Orders 1, 2 and 4 give 3; a symbol without pins gives 1.
    for (int order = 1; order <= count + 1; ++order) {
        if (std::ranges::none_of(symbol.pins,
                                 [&](const SymbolPin& pin) { return pin.spiceOrder == order; }))
            return order;
    }
    return -1;
}

// The pin that has the order is itself in the list, so one holder still counts as unique. To test
// an order that no pin has been given yet, this is the wrong question: it would accept one already
// in use.
bool IsSpiceOrderUnique(const SymbolDef& symbol, int order) {
    return std::ranges::count(symbol.pins, order, &SymbolPin::spiceOrder) < 2;
}

// Like the order test, this expects the named pin to be in the list; names that differ only in
// case clash.
bool IsPinNameUnique(const SymbolDef& symbol, std::string_view name) {
    return std::ranges::count_if(
               symbol.pins, [&](const SymbolPin& pin) { return EqualsNoCase(pin.name, name); }) < 2;
}

std::string NextNumberedName(std::string_view name) {
    // There is nothing to count up, so an empty name comes back empty.
    if (name.empty()) return {};
    std::size_t start = name.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    // Leading zeros of the number are dropped; a number too long to count up stays a text.
    std::string_view digits = name.substr(start);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // A name without a number counts from 0, so IN becomes IN1. A007 becomes A8, since its zeros
    // were dropped.
    std::string number = digits.empty() ? std::string("0") : std::string(digits);
    int position = static_cast<int>(number.size()) - 1;
    // Carries by hand in the text, so the number can be longer than an integer type holds. For
    // A199 both nines turn to 0 and the 1 becomes 2, giving A200. If the digits run out, as for
    // A99, a leading 1 is put in front: A100.
    for (; position >= 0 && number[position] == '9'; --position) number[position] = '0';
    if (position < 0) {
        number.insert(number.begin(), '1');
    } else {
        ++number[position];
    }
    return std::string(name.substr(0, start)) + number;
}

bool IsPinAt(const SymbolDef& symbol, Point point) {
    return std::ranges::any_of(symbol.pins, [&](const SymbolPin& pin) {
        // Pins being placed or moved are passed over, so a carried pin does not find itself at its
        // own position.
        return !pin.marks.inTransit && !pin.marks.marked && pin.position == point;
    });
}

Justification OrientJustificationByMatrix(Justification code, Orientation orientation) {
    return OrientJustification(code, orientation);
}

SymbolDef SettledCopy(const SymbolDef& symbol) {
    SymbolDef copy = symbol;
    // This must come before the marks are cleared; afterwards the unplaced items could not be told
    // from the others and would stay in the copy.
    DeleteItemsWith(copy, MarkKind::InTransit);
    ClearMarks(copy);
    return copy;
}

void ClearMarks(SymbolDef& symbol) {
    ForEachMarks(symbol, [](EditMarks& marks) { marks = {}; });
}

bool AnyMarked(const SymbolDef& symbol) {
    bool any = false;
    ForEachMarks(symbol, [&](const EditMarks& marks) { any |= marks.marked; });
    return any;
}

bool AnyInTransit(const SymbolDef& symbol) {
    bool any = false;
    ForEachMarks(symbol, [&](const EditMarks& marks) { any |= marks.inTransit; });
    return any;
}

// Removes whole items only: one with nothing but following points stays.
void DeleteItemsWith(SymbolDef& symbol, MarkKind kind) {
    const auto has = [kind](const EditMarks& marks) {
        return kind == MarkKind::Marked ? marks.marked : marks.inTransit;
    };
    ForEachList(symbol, [&](auto& list) {
        std::erase_if(list, [&](auto& item) { return has(item.marks); });
    });
    // The attribute goes together with its window, value included.
    std::erase_if(symbol.attributes,
                  [&](const Attribute& attribute) { return has(attribute.window.marks); });
}

// Replaces the earlier selection, since each item's marks are overwritten, also to empty ones when
// it lies outside. Returns how many items are chosen, wholly or in part.
int SelectInBox(SymbolDef& symbol, const Box& box, bool dragging) {
    int count = 0;
    const auto take = [&](EditMarks& marks, EditMarks inside) {
        marks = inside;
        count += IsChosen(marks);
    };
    for (auto* shapes : {&symbol.lines, &symbol.rectangles, &symbol.circles}) {
        for (GraphicShape& shape : *shapes)
            take(shape.marks, MarksInside(box, PointsOf(shape), dragging));
    }
    for (GraphicArc& arc : symbol.arcs) take(arc.marks, MarksInside(box, PointsOf(arc), dragging));
    // An item with a single anchor is either marked or left alone; dragging makes no difference to
    // it.
    const auto single = [&](Point point) {
        return MarksInside(box, std::array<Point, 1>{point}, dragging);
    };
    for (SchematicText& text : symbol.texts) take(text.marks, single(text.position));
    for (SymbolPin& pin : symbol.pins) take(pin.marks, single(pin.position));
    // A hidden attribute has no window to enclose, so a band over the origin leaves it alone.
    for (Attribute& attribute : symbol.attributes) {
        AttributeWindow& window = attribute.window;
        take(window.marks, window.IsVisible() ? single(window.position) : EditMarks{});
    }
    return count;
}

bool CheckSelectionCount(const SymbolDef& symbol) {
    bool sound = true;
    // Each list is counted by itself, so several kinds may together exceed the limit. The accessor
    // is needed because an attribute keeps its marks in its window.
    const auto check = [&](const auto& list, auto marksOf) {
        const auto chosen =
            std::ranges::count_if(list, [&](const auto& item) { return IsChosen(marksOf(item)); });
        sound = sound && chosen < kMaxChosenOfAKind;
    };
    const auto own = [](const auto& item) -> const EditMarks& { return item.marks; };
    ForEachList(symbol, [&](const auto& list) { check(list, own); });
    check(symbol.attributes,
          [](const Attribute& attribute) -> const EditMarks& { return attribute.window.marks; });
    return sound;
}

bool AnyPinMarked(const SymbolDef& symbol) {
    return std::ranges::any_of(symbol.pins,
                               [](const SymbolPin& pin) { return IsChosen(pin.marks); });
}

// Leaves the originals unmarked and appends copies that are marked and in transit, so a following
// drop moves just the copies. Pins keep their name and order here; they become unique when dropped
// with PinNaming::MakeUnique.
int DuplicateSelection(SymbolDef& symbol) {
    int copies = 0;
    const auto duplicate = [&](auto& list) {
        // The size is taken before copies are appended, or the loop would reach the marked copies
        // and copy them again without end.
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!list[i].marks.marked) continue;
            list[i].marks = {};
            // A copy by value, as appending may reallocate the list and leave a reference
            // dangling.
            auto copy = list[i];
            copy.marks = {.marked = true, .inTransit = true};
            list.push_back(std::move(copy));
            ++copies;
        }
    };
    duplicate(symbol.lines);
    duplicate(symbol.rectangles);
    duplicate(symbol.circles);
    duplicate(symbol.arcs);
    duplicate(symbol.pins);
    duplicate(symbol.texts);
    for (Attribute& attribute : symbol.attributes) attribute.window.marks = {};
    return copies;
}

bool DropChangesSymbol(const SymbolDef& symbol, const Carrying& carrying, Point drop) {
    // An item in transit is new to the symbol, so placing it is a change wherever it lands.
    if (AnyInTransit(symbol)) return true;
    bool chosen = false;
    ForEachMarks(symbol, [&](const EditMarks& marks) { chosen |= IsChosen(marks); });
    // Setting chosen items down unturned where they were picked up changes nothing, so it needs no
    // undo step.
    return chosen && (drop != carrying.anchor || carrying.orientation != Orientation::R0);
}

void DropCarriedItems(SymbolDef& symbol, const Carrying& carrying, Point drop, PinNaming naming) {
    MapCarried(symbol, carrying, drop, naming == PinNaming::MakeUnique);
}

// Maps a copy, so the symbol stays as it is while the items are carried, and pins show their
// present names.
SymbolDef CarriedPicture(const SymbolDef& symbol, const Carrying& carrying, Point drop) {
    SymbolDef picture = symbol;
    MapCarried(picture, carrying, drop, false);
    return picture;
}

std::optional<int> HitLine(const SymbolDef& symbol, Point point) {
    return Nearest(symbol.lines, point, PointToSegmentDistanceSq);
}

std::optional<int> HitCircle(const SymbolDef& symbol, Point point) {
    return Nearest(symbol.circles, point, PointToEllipseDistanceSq);
}

std::optional<int> HitArc(const SymbolDef& symbol, Point point) {
    return Nearest(symbol.arcs, point, PointToArcDistanceSq);
}

std::optional<int> HitRectangleEdge(const SymbolDef& symbol, Point p) {
    // Takes the first rectangle in the list that fits, not the nearest. The point must be less
    // than 2 units from a side and within the extent of that side: for corners (0, 0) and (100,
    // 50), (1, 20) hits and (50, 20) does not.
    for (std::size_t i = 0; i < symbol.rectangles.size(); ++i) {
        const GraphicShape& r = symbol.rectangles[i];
        const bool withinY = RangeGap(r.p1.y, p.y, r.p2.y) == 0;
        const bool withinX = RangeGap(r.p1.x, p.x, r.p2.x) == 0;
        if (((std::abs(p.x - r.p1.x) < 2 || std::abs(p.x - r.p2.x) < 2) && withinY) ||
            ((std::abs(p.y - r.p1.y) < 2 || std::abs(p.y - r.p2.y) < 2) && withinX))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Unlike the edge test, this also accepts points in the interior; the first match in the list
// wins.
std::optional<int> HitRectangleBox(const SymbolDef& symbol, Point point) {
    for (std::size_t i = 0; i < symbol.rectangles.size(); ++i) {
        const GraphicShape& r = symbol.rectangles[i];
        if (IsInGrownBox(point, r.p1, r.p2)) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> HitPin(const SymbolDef& symbol, QPointF point, const TextMeasure& measure) {
    const Point p{RoundToInt(point.x()), RoundToInt(point.y())};
    // Every pin's position is tried before any label, so a label lying over another pin does not
    // take the click meant for it. The pin reaches up to 7 units each way from its position.
    for (std::size_t i = 0; i < symbol.pins.size(); ++i) {
        const Point at = symbol.pins[i].position;
        if (std::abs(at.x - p.x) < 8 && std::abs(at.y - p.y) < 8) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < symbol.pins.size(); ++i) {
        const SymbolPin& pin = symbol.pins[i];
        if (pin.justification == Justification::None) continue;
        std::string_view name = pin.name;
        // Measured without a leading underscore: _Q takes up the width of Q.
        if (name.starts_with('_')) name.remove_prefix(1);
        const QSizeF size = measure(name);
        const QPointF anchor =
            ToQPointF(OffsetByJustification(pin.position, pin.labelOffset, pin.justification));
        // Beside the pin the label stands with its near edge at the anchor, centred across.
        Justification edge = pin.justification;
        using enum Justification;
        // Labels with the codes Center and VCenter cannot be hit; such a pin answers at its
        // position only.
        if (edge == Left || edge == Right || edge == Top || edge == Bottom || edge == VTop ||
            edge == VBottom || edge == VRight || edge == VLeft) {
            if (const auto box = TextBox(anchor, size, edge); box && StrictlyInside(*box, point))
                return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> HitText(const SymbolDef& symbol, QPointF point, const TextMeasure& measure) {
    const Point p{RoundToInt(point.x()), RoundToInt(point.y())};
    // Exact anchors go first. This is also the only way to hit an empty text, which the second
    // pass skips.
    for (std::size_t i = 0; i < symbol.texts.size(); ++i) {
        if (symbol.texts[i].position == p) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < symbol.texts.size(); ++i) {
        const SchematicText& text = symbol.texts[i];
        if (text.text.empty()) continue;
        const auto box = TextBox(ToQPointF(text.position), measure(text.text), text.justification);
        if (box && StrictlyInside(*box, point)) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> HitAttributeWindow(const SymbolDef& symbol, QPointF point,
                                      const TextMeasure& measure,
                                      const std::function<std::string(AttributeId)>& windowText) {
    const Point p{RoundToInt(point.x()), RoundToInt(point.y())};
    // Works like HitText, but hidden windows are skipped in both passes. The result is an index
    // into the attributes.
    for (std::size_t i = 0; i < symbol.attributes.size(); ++i) {
        const AttributeWindow& window = symbol.attributes[i].window;
        if (window.IsVisible() && window.position == p) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < symbol.attributes.size(); ++i) {
        const Attribute& attribute = symbol.attributes[i];
        if (!attribute.window.IsVisible()) continue;
        // The caller supplies the text as it is displayed, so the box fits what the user sees
        // rather than the stored value.
        const std::string text = windowText(attribute.id);
        if (text.empty()) continue;
        const auto box = TextBox(ToQPointF(attribute.window.position), measure(text),
                                 attribute.window.justification);
        if (box && StrictlyInside(*box, point)) return static_cast<int>(i);
    }
    return std::nullopt;
}

void SetItemMarked(SymbolDef& symbol, ItemRef item) {
    using enum ItemRef::Kind;
    // A negative index turns into a huge one, so `at` throws std::out_of_range for it as it does
    // for one past the end. Other items keep their marks.
    const auto i = static_cast<std::size_t>(item.index);
    switch (item.kind) {
        case Line: symbol.lines.at(i).marks.marked = true; break;
        case Rectangle: symbol.rectangles.at(i).marks.marked = true; break;
        case Circle: symbol.circles.at(i).marks.marked = true; break;
        case Arc: symbol.arcs.at(i).marks.marked = true; break;
        case Text: symbol.texts.at(i).marks.marked = true; break;
        case Pin: symbol.pins.at(i).marks.marked = true; break;
        case Window: symbol.attributes.at(i).window.marks.marked = true; break;
    }
}

std::string AttributeWindowText(const SymbolDef& symbol, AttributeId id) {
    if (id == AttributeId::InstName) {
        // The instance has no number in the symbol itself, so a pattern stands for it: prefix R
        // shows Rnnn, while a prefix beginning with X or x shows Unnn.
        const std::string_view prefix = SymbolPrefix(symbol);
        if (prefix.empty()) return "<InstName>";
        if (std::toupper(static_cast<unsigned char>(prefix.front())) == 'X') return "Unnn";
        return std::string(prefix) + "nnn";
    }
    const std::string_view value = SymbolAttributeText(symbol, id);
    if (!value.empty()) return std::string(value);
    // An attribute without a value shows its name in angle brackets, which keeps its window
    // visible.
    return "<" + std::string(AttributeName(id)) + ">";
}

// A negative history counts as 0. Of the slots, one stays free for the present state, so the rest,
// history + 1, can hold earlier ones.
SymbolUndoStack::SymbolUndoStack(int history) : slots_(std::max(history, 0) + 2) {}

// Call this before changing the symbol: the stored state is the one that Undo returns to. States
// kept for Redo are dropped.
void SymbolUndoStack::Push(const SymbolDef& symbol) {
    last_ = LastAction::Edit;
    for (std::size_t i = index_; i < slots_.size(); ++i) slots_[i].reset();
    slots_[index_] = SettledCopy(symbol);
    ++index_;
    // When full, the oldest state falls out. This keeps index_ on a valid, empty slot, where Undo
    // can put the present state.
    if (index_ == static_cast<int>(slots_.size())) {
        slots_.erase(slots_.begin());
        slots_.emplace_back();
        index_ = static_cast<int>(slots_.size()) - 1;
    }
}

bool SymbolUndoStack::Undo(SymbolDef& symbol) {
    if (index_ == 0) return false;
    // The first undo after an edit saves the present state for Redo. With A pushed and the symbol
    // changed to B, B goes into slot 1 and A comes back from slot 0; Redo then finds B. After an
    // Undo or Redo the present state is already stored.
    if (last_ == LastAction::Edit) {
        for (std::size_t i = index_; i < slots_.size(); ++i) slots_[i].reset();
        slots_[index_] = SettledCopy(symbol);
    }
    --index_;
    symbol = *slots_[index_];
    last_ = LastAction::Undo;
    return true;
}

bool SymbolUndoStack::CanRedo() const {
    const auto i = static_cast<std::size_t>(index_);
    // After a Push the slot at index_ is empty, so there is nothing to redo until an Undo has
    // filled it.
    return i + 1 < slots_.size() && slots_[i] && slots_[i + 1];
}

bool SymbolUndoStack::Redo(SymbolDef& symbol) {
    if (!CanRedo()) return false;
    ++index_;
    symbol = *slots_[index_];
    last_ = LastAction::Redo;
    return true;
}

}  // namespace vorna
