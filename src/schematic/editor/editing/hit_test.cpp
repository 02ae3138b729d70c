/*
 * Finds what lies under a point of the sheet. The combined searches try the kinds of object in a
 * fixed order and return the first hit, so that order decides between overlapping objects. Flags,
 * texts and windows are tested by their drawn extent, wires and curves by distance, and components
 * by their bounds. Hits and shape pointers refer to elements of the sheet's own lists, so they
 * hold only until those lists change.
 */
#include "schematic/editor/editing/hit_test.h"

#include "base/numeric.h"
#include "base/text.h"
#include "schematic/drawing/flag_drawing.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/layout/distances.h"
#include "schematic/model/layout/text_metrics.h"
#include "schematic/model/nets/net_names.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

/// How far from a wire, pin or curve a point may lie, in sheet units.
constexpr int kReach = 8;
// Widens an instance's bounds in the pin search, so that a point just outside them can still reach
// a pin on the edge.
constexpr int kPinSearchMargin = 4;
constexpr int kBusTapReach = 2;
constexpr int kRectangleEdgeReach = 4;

// The limits may come in either order. They are excluded themselves, so a span of zero length
// contains nothing.
bool IsStrictlyBetween(int a, int value, int b) {
    return std::min(a, b) < value && value < std::max(a, b);
}

// The reach is exclusive: with a reach of 2 the point may be at most 1 unit to either side.
bool IsBesideVertical(Point point, int x, int y1, int y2, int reach) {
    return std::abs(point.x - x) < reach && IsStrictlyBetween(y1, point.y, y2);
}

bool IsBesideHorizontal(Point point, int y, int x1, int x2, int reach) {
    return std::abs(point.y - y) < reach && IsStrictlyBetween(x1, point.x, x2);
}

// The box is shrunk by one unit first, so a point on its edge counts as outside.
bool IsInside(const Box& box, Point point) {
    return box.Grown(-1).Contains(point);
}

// The earliest match in the list wins. The pointer is into the vector and doesn't survive a change
// to it.
template <class Record>
Record* FindFirst(std::vector<Record>& records, auto matches) {
    const auto found = std::ranges::find_if(records, matches);
    return found == records.end() ? nullptr : &*found;
}

template <class Shape>
Shape* Nearest(std::vector<Shape>& shapes, Point point, int (*distanceSq)(const Shape&, Point)) {
    const auto nearest = std::ranges::min_element(
        shapes, {}, [&](const Shape& shape) { return distanceSq(shape, point); });
    // Distances are squared, so the limit is 64, and a shape exactly 8 units away still counts.
    // The check for an empty list has to come first, before the iterator is dereferenced.
    const bool near = nearest != shapes.end() && distanceSq(*nearest, point) <= Square(kReach);
    return near ? &*nearest : nullptr;
}

bool HasProbedPins(const SymbolInstance& instance) {
    const char letter = InstanceDeviceLetter(instance);
    // Two-pin parts offer their pins only with the letter X or with none. On a two-pin resistor
    // the search goes on to the wires and then to the component itself.
    return InstancePinCount(instance) > 2 || letter == 'X' || letter == '\0';
}

}  // namespace

HitTester::HitTester(Sheet& sheet, SchematicFont font, const ModelContext& model)
    : sheet_(sheet), font_(std::move(font)), model_(model) {}

std::optional<SheetHit> HitTester::ObjectAt(Point point) const {
    if (const auto flag = FindFlagAt(point)) return flag;
    if (const auto tap = FindBusTapAt(point)) return tap;
    // Pins come before wires, since a wire usually ends on the pin, and both come before
    // components, whose bounds would otherwise claim the point.
    if (const auto pin = FindPinAt(point)) return pin;
    if (const auto wire = FindWireAt(point)) return wire;
    return FindInstanceAt(point);
}

std::optional<SheetHit> HitTester::ObjectOrTextAt(Point point) const {
    // Attribute windows take precedence over everything else, and free text is found only where
    // nothing else is.
    if (const auto window = FindAttributeWindowAt(point)) return window;
    if (const auto object = ObjectAt(point)) return object;
    return FindTextAt(point);
}

std::optional<FlagHit> HitTester::FindFlagAt(Point point) const {
    NetFlag* flag = FindFirst(sheet_.flags, [&](const NetFlag& candidate) {
        return FlagCovers(candidate, point, font_, model_);
    });
    return flag ? std::optional(FlagHit{flag}) : std::nullopt;
}

std::optional<BusTapHit> HitTester::FindBusTapAt(Point point) const {
    BusTap* found = FindFirst(sheet_.busTaps, [point](const BusTap& tap) {
        // A tap whose ends differ in height is tested as a vertical line through its first point,
        // any other as a horizontal one.
        return tap.p1.y != tap.p2.y
                   ? IsBesideVertical(point, tap.p1.x, tap.p1.y, tap.p2.y, kBusTapReach)
                   : IsBesideHorizontal(point, tap.p1.y, tap.p1.x, tap.p2.x, kBusTapReach);
    });
    return found ? std::optional(BusTapHit{found}) : std::nullopt;
}

std::optional<PinHit> HitTester::FindPinAt(Point point) const {
    // The first shown instance around the point settles the search, whether or not one of its pins
    // is near.
    SymbolInstance* instance = FindFirst(sheet_.instances, [&](const SymbolInstance& candidate) {
        return candidate.bounds.Grown(kPinSearchMargin).Contains(point) && IsShown(candidate);
    });
    if (!instance || !HasProbedPins(*instance)) return std::nullopt;

    // The reach is a square here, not a circle: a pin 7 units across and 7 units up is found,
    // though it is almost 10 away.
    const Box near = Box::Spanning(point, point).Grown(kReach);
    std::optional<PinHit> hit;
    ForEachWireablePin(*instance, [&](std::size_t index, const SymbolPin&, Point position) {
        // Visiting goes on after a hit, so the test for an earlier one keeps the first pin.
        if (!hit && near.Contains(position)) hit = {instance, index};
    });
    return hit;
}

std::optional<WireHit> HitTester::FindWireAt(Point point) const {
    const auto isGround = [this](const Wire& wire) {
        return IsGroundName(wire.net, model_.project);
    };
    std::optional<WireHit> best;
    // One more than the squared reach, so that a wire at exactly 8 units still passes the strict
    // comparison below.
    int bestDistance = Square(kReach) + 1;
    for (Wire& wire : sheet_.wires) {
        // A cheap test that spares distant wires the distance calculation.
        if (!Box::Spanning(wire.p1, wire.p2).Grown(kReach).Contains(point)) continue;
        const int distance = SegmentDistanceSq(wire.p1, wire.p2, point);
        if (distance < bestDistance) {
            // A closer wire starts a new hit, which also discards the ties counted for the
            // previous one.
            best = {&wire};
            bestDistance = distance;
        }
        // A wire that has just become the best is at the best distance too, but has the same net
        // as itself and so doesn't tie.
        const bool ties = best && distance == bestDistance && !wire.net.empty() &&
                          !EqualsNoCase(wire.net, best->wire->net);
        if (!ties || isGround(wire)) continue;
        // Among equally near wires a ground wire gives way to any other named net and is never
        // counted. With nets "a", "0" and "b" in that order, the hit stays on "a" and its count
        // rises by one, for "b".
        best = isGround(*best->wire) ? WireHit{&wire} : WireHit{best->wire, best->tieCount + 1};
    }
    return best;
}

std::optional<InstanceHit> HitTester::FindInstanceAt(Point point) const {
    // Width plus height ranks the candidates, so a small component inside the bounds of a large
    // one can still be picked: 32 by 16 gives 48 and beats 400 by 300 with 700. Equal sizes leave
    // the earlier one.
    const auto size = [](const Box& box) { return box.Width() + box.Height(); };
    std::optional<InstanceHit> best;
    for (SymbolInstance& instance : sheet_.instances) {
        if (!instance.bounds.Contains(point) || !IsShown(instance)) continue;
        if (!best || size(instance.bounds) < size(best->instance->bounds)) best = {&instance};
    }
    return best;
}

std::optional<WindowHit> HitTester::FindAttributeWindowAt(Point point) const {
    for (SymbolInstance& instance : sheet_.instances) {
        if (!IsShown(instance)) continue;
        Attribute* attribute = FindFirst(instance.attributes, [&](const Attribute& candidate) {
            return IsInside(AttributeWindowBox(instance, candidate), point);
        });
        if (attribute) return WindowHit{&instance, attribute};
    }
    return std::nullopt;
}

std::optional<TextHit> HitTester::FindTextAt(Point point) const {
    SchematicText* text = FindFirst(sheet_.texts, [&](const SchematicText& candidate) {
        // Lines are tested one by one, so the blank space beside a short line isn't part of the
        // text.
        return std::ranges::any_of(TextLineBoxes(candidate),
                                   [point](const Box& line) { return IsInside(line, point); });
    });
    return text ? std::optional(TextHit{text}) : std::nullopt;
}

GraphicShape* HitTester::NearestLine(Point point) const {
    return Nearest(sheet_.lines, point, PointToSegmentDistanceSq);
}

GraphicShape* HitTester::NearestRectangleEdge(Point point) const {
    return FindFirst(sheet_.rectangles, [point](const GraphicShape& rectangle) {
        // Only the four edges count, not the interior. For corners (0, 0) and (100, 50), the point
        // (3, 20) is a hit and (4, 20) is not; the exact corner (0, 0) misses as well, since the
        // spans exclude their ends.
        const auto [x1, y1, x2, y2] = Box::Spanning(rectangle.p1, rectangle.p2);
        return IsBesideVertical(point, x1, y1, y2, kRectangleEdgeReach) ||
               IsBesideVertical(point, x2, y1, y2, kRectangleEdgeReach) ||
               IsBesideHorizontal(point, y1, x1, x2, kRectangleEdgeReach) ||
               IsBesideHorizontal(point, y2, x1, x2, kRectangleEdgeReach);
    });
}

GraphicShape* HitTester::NearestCircle(Point point) const {
    return Nearest(sheet_.circles, point, PointToEllipseDistanceSq);
}

GraphicArc* HitTester::NearestArc(Point point) const {
    return Nearest(sheet_.arcs, point, PointToArcDistanceSq);
}

Box HitTester::AttributeWindowBox(const SymbolInstance& instance,
                                  const Attribute& attribute) const {
    const AttributeWindow& window = attribute.window;
    // Without a symbol or a visible window there is nothing on the sheet to hit, which the empty
    // box stands for.
    if (!instance.symbol || !window.IsVisible()) return {};
    // Position and justification are stored relative to the symbol and are brought to the sheet
    // here, so the box follows the instance's turns.
    return font_.TextBox(instance.transform.ToSheet(window.position),
                         OrientJustification(window.justification, instance.transform.orientation),
                         InstanceAttributeShownText(instance, attribute.id));
}

std::vector<Box> HitTester::TextLineBoxes(const SchematicText& text) const {
    if (!IsVisible(text.justification)) return {};
    const int fontSize = model_.settings.drafting.fontSize;
    std::vector<Box> boxes;
    Point anchor = FirstLineAnchor(text, fontSize);
    for (const std::string_view line : SchematicTextLines(text.text)) {
        boxes.push_back(font_.TextBox(anchor, text.justification, line));
        // The step depends on the justification, because lines of vertical text advance in another
        // direction than those of horizontal text.
        anchor += LineAdvance(text.justification, fontSize);
    }
    return boxes;
}

bool HitTester::IsShown(const SymbolInstance& instance) const {
    // While title blocks are switched off, instances of pinless masters can't be hit, nor can
    // their attribute windows.
    return model_.settings.drafting.showTitleBlocks || !IsPinlessMaster(instance);
}

}  // namespace vorna
