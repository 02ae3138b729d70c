/*
 * Cleans up the geometry of wires, flags and bus taps in separate passes over the sheet. Most
 * passes rest on two ideas: a key that identifies a segment in either direction, and the list of
 * connection points that decides where wires are cut or joined. Splitting cuts wires wherever a
 * point touches them, and joining later removes the cuts that turn out to hold nothing but two
 * wires in line. Passes that remove elements keep the order of the rest.
 */
#include "schematic/model/nets/wire_cleanup.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace vorna {
namespace {

/// How far from a diagonal wire a point may lie and still count as on it.
constexpr double kDiagonalTolerance = 0.001;

bool IsStrictlyBetween(int a, int value, int b) {
    return std::min(a, b) < value && value < std::max(a, b);
}

/// Identifies a segment whatever its direction: y and x of the greater end, then of the smaller.
using SegmentKey = std::array<int, 4>;

template <class Segment>
SegmentKey KeyOf(const Segment& segment) {
    // The wire from (0,5) to (10,5) and its reverse both give {5, 10, 5, 0}.
    const auto [low, high] = std::minmax(segment.p1, segment.p2, RowMajorLess);
    return {high.y, high.x, low.y, low.x};
}

// `dropped` needs one entry for each item, and the items that stay keep their order.
template <class Item>
void KeepUnless(std::vector<Item>& items, const std::vector<bool>& dropped) {
    std::vector<Item> kept;
    kept.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!dropped[i]) kept.push_back(std::move(items[i]));
    }
    items = std::move(kept);
}

/// Points sorted both ways, so that those on a wire are found by bisection.
class PointIndex {
public:
    explicit PointIndex(std::vector<Point> points) : byRow_(std::move(points)), byColumn_(byRow_) {
        std::ranges::sort(byRow_, RowMajorLess);
        std::ranges::sort(byColumn_, ColumnMajorLess);
    }

    /// The first point, in row-major order, that lies strictly inside the wire.
    std::optional<Point> FirstInside(const Wire& wire) const {
        const auto [low, high] = std::minmax(wire.p1, wire.p2, RowMajorLess);
        // Column-major order puts the points of one column next to each other, as row-major order
        // does for a row, so an upright or level wire meets few points off its line. A diagonal
        // wire also scans the points of the rows between its ends.
        const bool vertical = low.x == high.x;
        const std::vector<Point>& points = vertical ? byColumn_ : byRow_;
        const auto less = vertical ? ColumnMajorLess : RowMajorLess;
        // upper_bound steps over all points equal to the lower end, and the loop condition stops
        // ahead of the upper one.
        for (auto point = std::ranges::upper_bound(points, low, less);
             point != points.end() && less(*point, high); ++point) {
            if (IsPointOnSegment(*point, wire.p1, wire.p2)) return *point;
        }
        return std::nullopt;
    }

private:
    // This must stay declared before byColumn_, which the constructor copies from it.
    std::vector<Point> byRow_;
    std::vector<Point> byColumn_;
};

bool AreParallel(const Wire& a, const Wire& b) {
    const Point u = a.p2 - a.p1;
    const Point v = b.p2 - b.p1;
    // The cross product is zero for parallel wires, whichever way they run. It is formed in 64
    // bits because the product of two coordinates may not fit an int.
    return std::int64_t{u.x} * v.y == std::int64_t{u.y} * v.x;
}

/// The points at which two wire ends and nothing else meet, each with its two wires.
using Seams = std::unordered_map<Point, std::vector<std::size_t>>;

Seams FindSeams(const Sheet& sheet) {
    std::unordered_map<Point, int> occupants;
    for (Point point : CollectConnectionPoints(sheet)) ++occupants[point];

    Seams seams;
    for (std::size_t i = 0; i < sheet.wires.size(); ++i) {
        for (Point end : {sheet.wires[i].p1, sheet.wires[i].p2}) {
            // Two occupants can also be one wire end and a flag, tap or pin. Such a point gathers
            // a single wire and is erased below.
            if (occupants[end] == 2) seams[end].push_back(i);
        }
    }
    std::erase_if(seams, [](const auto& seam) { return seam.second.size() != 2; });
    return seams;
}

/// Follows the wires that continue wire `first` beyond `end`, notes them as absorbed and returns
/// the far end of the last.
Point AbsorbContinuations(const std::vector<Wire>& wires, std::size_t first, Point end,
                          const Seams& seams, std::vector<bool>& absorbed) {
    std::size_t last = first;
    for (auto seam = seams.find(end); seam != seams.end(); seam = seams.find(end)) {
        const std::size_t next = seam->second[0] == last ? seam->second[1] : seam->second[0];
        // A corner ends the chain, and so does a wire already used or a return to the starting
        // wire.
        if (next == first || absorbed[next] || !AreParallel(wires[first], wires[next])) break;
        absorbed[next] = true;
        // The wire may lie either way round, so the end that does not touch the seam becomes the
        // new end.
        end = wires[next].p1 == end ? wires[next].p2 : wires[next].p1;
        last = next;
    }
    return end;
}

}  // namespace

bool IsPointOnSegment(Point point, Point end1, Point end2) {
    const Point step = end2 - end1;
    const Point offset = point - end1;
    // Dividing by the longer of the two extents avoids a zero divisor. For a segment without
    // length the range test fails first, so no point lies on it.
    if (std::abs(step.y) < std::abs(step.x)) {
        // The factor 1.0 keeps fractions. On the segment from (0,0) to (10,5), the point (4,2)
        // gives 2 - 2 = 0 and lies on it, while (5,2) gives 2.5 - 2 = 0.5 and does not.
        return IsStrictlyBetween(end1.x, point.x, end2.x) &&
               std::abs(1.0 * offset.x * step.y / step.x - offset.y) < kDiagonalTolerance;
    }
    return IsStrictlyBetween(end1.y, point.y, end2.y) &&
           std::abs(1.0 * offset.y * step.x / step.y - offset.x) < kDiagonalTolerance;
}

std::vector<Point> CollectConnectionPoints(const Sheet& sheet) {
    std::vector<Point> points;
    for (const NetFlag& flag : sheet.flags) points.push_back(flag.position);
    for (const BusTap& tap : sheet.busTaps) points.insert(points.end(), {tap.p1, tap.p2});
    for (const Wire& wire : sheet.wires) points.insert(points.end(), {wire.p1, wire.p2});
    for (const SymbolInstance& instance : sheet.instances) {
        ForEachWireablePin(instance, [&](std::size_t, const SymbolPin&, Point position) {
            points.push_back(position);
        });
    }
    return points;
}

void DropDuplicateFlags(Sheet& sheet) {
    std::unordered_set<Point> later;
    std::vector<bool> dropped(sheet.flags.size());
    // Walking backwards lets the last flag at a point claim it first. The decrement inside the
    // condition makes the unsigned index stop at 0, also for an empty list.
    for (std::size_t i = sheet.flags.size(); i-- > 0;) {
        dropped[i] = !later.insert(sheet.flags[i].position).second;
    }
    KeepUnless(sheet.flags, dropped);
}

void DropDuplicateBusTaps(Sheet& sheet) {
    std::unordered_set<Point> laterStarts;
    std::unordered_set<Point> laterEnds;
    std::vector<bool> dropped(sheet.busTaps.size());
    for (std::size_t i = sheet.busTaps.size(); i-- > 0;) {
        const BusTap& tap = sheet.busTaps[i];
        // A tap gives way when a later one ends at either of its ends or starts where it ends. Two
        // taps may share their start. Dropped taps are entered into the sets as well and still
        // displace earlier ones.
        dropped[i] = laterEnds.contains(tap.p2) || laterEnds.contains(tap.p1) ||
                     laterStarts.contains(tap.p2);
        laterStarts.insert(tap.p1);
        laterEnds.insert(tap.p2);
    }
    KeepUnless(sheet.busTaps, dropped);
}

void SplitWiresAtConnectionPoints(Sheet& sheet) {
    // The index is built once, as cutting adds no new points: every new wire end is a point
    // already in it.
    const PointIndex index(CollectConnectionPoints(sheet));
    std::vector<Wire>& wires = sheet.wires;
    // The size is read anew on each round, so the pieces appended below are cut in their turn.
    // With points at 4 and 7, a wire from 0 to 10 first becomes 0 to 4 and 4 to 10, and the second
    // piece is later cut at 7.
    for (std::size_t i = 0; i < wires.size(); ++i) {
        while (const std::optional<Point> point = index.FirstInside(wires[i])) {
            wires.push_back({*point, wires[i].p2});
            wires[i].p2 = *point;
        }
    }
    std::erase_if(wires, [](const Wire& wire) { return wire.p1 == wire.p2; });
}

void DropWiresOnBusTaps(Sheet& sheet) {
    std::set<SegmentKey> taps;
    for (const BusTap& tap : sheet.busTaps) taps.insert(KeyOf(tap));
    std::erase_if(sheet.wires, [&](const Wire& wire) { return taps.contains(KeyOf(wire)); });
}

void DropDoubledWires(Sheet& sheet) {
    std::map<SegmentKey, int> copies;
    for (const Wire& wire : sheet.wires) ++copies[KeyOf(wire)];
    // The copies are counted beforehand, so the test does not depend on which of them comes first.
    std::erase_if(sheet.wires, [&](const Wire& wire) { return copies[KeyOf(wire)] > 1; });
}

void OrientSortUniqueWires(Sheet& sheet) {
    for (Wire& wire : sheet.wires) {
        if (RowMajorLess(wire.p1, wire.p2)) std::swap(wire.p1, wire.p2);
    }
    // Sorting by the key brings equal segments together, which unique needs in order to find them.
    std::ranges::stable_sort(sheet.wires, {}, KeyOf<Wire>);
    const auto repeats = std::ranges::unique(sheet.wires, {}, KeyOf<Wire>);
    sheet.wires.erase(repeats.begin(), repeats.end());
}

void JoinContinuingWires(Sheet& sheet) {
    // The seams refer to wires by index, so absorbed wires are only marked in the loop and removed
    // at the end.
    const Seams seams = FindSeams(sheet);
    std::vector<Wire>& wires = sheet.wires;
    std::vector<bool> absorbed(wires.size());
    for (std::size_t i = 0; i < wires.size(); ++i) {
        if (absorbed[i]) continue;
        wires[i].p1 = AbsorbContinuations(wires, i, wires[i].p1, seams, absorbed);
        wires[i].p2 = AbsorbContinuations(wires, i, wires[i].p2, seams, absorbed);
    }
    KeepUnless(wires, absorbed);
}

void DeleteWiresBetweenOwnPins(Sheet& sheet) {
    // Several components may have pins at one point, so each point keeps a list of owners.
    std::unordered_map<Point, std::vector<const SymbolInstance*>> owners;
    for (const SymbolInstance& instance : sheet.instances) {
        ForEachWireablePin(instance, [&](std::size_t, const SymbolPin&, Point position) {
            owners[position].push_back(&instance);
        });
    }
    // One owner common to both ends is enough. A wire drawn in two straight pieces is caught only
    // after JoinContinuingWires has made it one; a wire with a bend stays.
    std::erase_if(sheet.wires, [&](const Wire& wire) {
        const auto first = owners.find(wire.p1);
        const auto second = owners.find(wire.p2);
        return first != owners.end() && second != owners.end() &&
               std::ranges::find_first_of(first->second, second->second) != first->second.end();
    });
}

}  // namespace vorna
