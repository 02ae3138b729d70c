/*
 * Decides which wire ends, labels and junctions go along with marked records in a drag, and adds
 * the wires that bridge the gaps a drag would open. Connection means exact equality of points: a
 * wire end, pin or label belongs together with whatever has the same coordinates. The pointFollows
 * marks carry the result, and FindStretchDirections reads them, so it has to run after the
 * functions that set them.
 */
#include "schematic/editor/editing/wiring.h"

#include <unordered_set>

namespace vorna {
namespace {

using PointSet = std::unordered_set<Point>;

constexpr EditMarks kNewWithFirstEndFollowing = {.inTransit = true, .pointFollows = {true}};
constexpr EditMarks kNewWithSecondEndFollowing = {.inTransit = true, .pointFollows = {false, true}};

/// Where the pins and the labels are, either of the marked records or of the others.
struct Terminals {
    PointSet pins;
    PointSet labels;

    Terminals(const Sheet& sheet, bool marked) {
        for (const SymbolInstance& instance : sheet.instances) {
            if (instance.marks.marked != marked || instance.marks.drawnNormally) continue;
            ForEachWireablePin(instance, [this](std::size_t, const SymbolPin&, Point position) {
                pins.insert(position);
            });
        }
        for (const NetFlag& flag : sheet.flags) {
            if (flag.marks.marked == marked) labels.insert(flag.position);
        }
    }

    bool Contains(Point point) const { return pins.contains(point) || labels.contains(point); }
};

void MarkThoseAt(auto& records, const PointSet& points) {
    for (auto& record : records) record.marks.marked |= points.contains(record.position);
}

}  // namespace

Point MakeSegmentOrthogonal(Point start, Point end) {
    // The longer extent wins, and a tie goes to vertical. From (0,0), an end at (30,10) gives
    // (30,0), while (10,10) gives (0,10).
    const bool horizontal = std::abs(end.y - start.y) < std::abs(end.x - start.x);
    return horizontal ? Point{end.x, start.y} : Point{start.x, end.y};
}

bool IsFreeWireEnd(const Sheet& sheet, Point point) {
    const auto endsHere = [point](const auto& segment) {
        return segment.p1 == point || segment.p2 == point;
    };
    return std::ranges::count_if(sheet.wires, endsHere) == 1 &&
           std::ranges::none_of(sheet.busTaps, endsHere) &&
           !Terminals(sheet, false).Contains(point);
}

void MarkFollowingWires(Sheet& sheet) {
    PointSet movingEnds;
    for (const Wire& wire : sheet.wires) {
        if (wire.marks.marked) movingEnds.insert({wire.p1, wire.p2});
    }
    MarkThoseAt(sheet.junctions, movingEnds);

    const Terminals moving(sheet, true);
    // Kept apart from movingEnds so that an end which merely follows takes its labels along
    // without pulling further wires.
    PointSet labelled = movingEnds;
    const auto follow = [&](Point end, bool& follows) {
        follows |= moving.Contains(end) || movingEnds.contains(end);
        if (follows) labelled.insert(end);
    };
    for (Wire& wire : sheet.wires) {
        if (wire.marks.marked || wire.marks.cutForDrag) continue;
        follow(wire.p1, wire.marks.pointFollows[0]);
        follow(wire.p2, wire.marks.pointFollows[1]);
    }
    MarkThoseAt(sheet.flags, labelled);
}

void AddDragWires(Sheet& sheet) {
    const Terminals moving(sheet, true);
    const Terminals staying(sheet, false);
    const auto addWire = [&sheet](Point point) {
        sheet.wires.push_back({.p1 = point, .p2 = point, .marks = kNewWithSecondEndFollowing});
    };
    for (const Point pin : moving.pins) {
        if (staying.Contains(pin)) addWire(pin);
    }
    for (const Point label : moving.labels) {
        // A marked pin at the same point already got its wire in the loop above, so skipping it
        // here avoids a second one.
        if (staying.pins.contains(label) && !moving.pins.contains(label)) addWire(label);
    }
}

void CutWireForDrag(Sheet& sheet, Wire& wire, Point point) {
    wire.marks.cutForDrag = true;
    // Both halves are copied before the insert, because `wire` may be an element of sheet.wires
    // and the insert can invalidate the reference.
    const Wire first = {wire.p1, point, wire.net, wire.isBus, kNewWithSecondEndFollowing};
    const Wire second = {point, wire.p2, wire.net, wire.isBus, kNewWithFirstEndFollowing};
    sheet.wires.insert(sheet.wires.end(), {first, second});
}

Point StretchDirections::Constrain(Point anchor, Point cursor) const {
    // Equal flags mean that either no wire follows or wires run both ways, so the cursor stays
    // free. With only horizontal set, anchor (10,20) and cursor (50,27) give (50,20).
    if (horizontal == vertical) return cursor;
    return horizontal ? Point{cursor.x, anchor.y} : Point{anchor.x, cursor.y};
}

StretchDirections FindStretchDirections(const Sheet& sheet) {
    StretchDirections directions;
    for (const Wire& wire : sheet.wires) {
        if (!wire.marks.AnyPointFollows()) continue;
        directions.horizontal |= wire.p1.x != wire.p2.x;
        directions.vertical |= wire.p1.y != wire.p2.y;
    }
    return directions;
}

}  // namespace vorna
