/*
 * Derives nets from coordinates: records at the same point are connected. AssignNetNames groups
 * the wires and names each group from its labels or a counter; AssignPinNets must follow, because
 * it copies the wires' names to the pins and then names pins that merely touch. Both add to the
 * sheet's generatedNames, which AssignNetNames clears. Junctions and flag directions come from
 * positions alone and need no names.
 */
#include "schematic/model/nets/connectivity.h"

#include <fmt/format.h>

#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "schematic/model/nets/net_names.h"

namespace vorna {
namespace {

// Two ends at a point are a plain corner or a wire meeting a pin; from the third on, the point is
// a junction.
constexpr int kEndsAtJunction = 3;

/// For each point, the indices of the records that lie there, in ascending order.
class RecordsByPoint {
public:
    // Callers must add indices in rising order, because AtEnds merges two lists that it takes to
    // be sorted.
    void Add(Point point, std::size_t index) { indices_[point].push_back(index); }

    /// Those at either end of the wire.
    std::vector<std::size_t> AtEnds(const Wire& wire) const {
        std::vector<std::size_t> found;
        // The union lists a record found at both ends once, so a wire that closes a loop with this
        // one is not reported twice.
        std::ranges::set_union(At(wire.p1), At(wire.p2), std::back_inserter(found));
        return found;
    }

    void RemoveAtEnds(const Wire& wire) {
        indices_.erase(wire.p1);
        indices_.erase(wire.p2);
    }

private:
    std::span<const std::size_t> At(Point point) const {
        const auto found = indices_.find(point);
        if (found == indices_.end()) return {};
        return found->second;
    }

    std::unordered_map<Point, std::vector<std::size_t>> indices_;
};

/// Hands out names such as N001, passing over those that labels have taken.
class NameGenerator {
public:
    // The set holds views of the flags' names, so the flags must not change while the generator is
    // in use.
    NameGenerator(char letter, Sheet& sheet) : letter_(letter), generated_(sheet.generatedNames) {
        for (const NetFlag& flag : sheet.flags) labels_.insert(flag.name);
    }

    std::string Next() {
        std::string name;
        do {
            // Three digits are a minimum: N999 is followed by N1000. Labels are compared without
            // regard to case, so a flag "n002" makes N003 follow N001.
            name = fmt::format("{}{:03}", letter_, ++counter_);
        } while (labels_.contains(name));
        return generated_.emplace_back(std::move(name));
    }

private:
    char letter_;
    int counter_ = 0;
    std::unordered_set<std::string_view, HashNoCase, EqualNoCase> labels_;
    std::vector<std::string>& generated_;
};

/// The sets of wires that hang together, each in breadth-first order from its first wire.
std::vector<std::vector<std::size_t>> GroupWires(const std::vector<Wire>& wires) {
    RecordsByPoint unexplored;
    for (std::size_t i = 0; i < wires.size(); ++i) {
        unexplored.Add(wires[i].p1, i);
        unexplored.Add(wires[i].p2, i);
    }
    std::vector<std::vector<std::size_t>> groups;
    std::vector<bool> grouped(wires.size());
    for (std::size_t first = 0; first < wires.size(); ++first) {
        if (grouped[first]) continue;
        grouped[first] = true;
        std::vector<std::size_t>& group = groups.emplace_back(1, first);
        // The group is also the queue: neighbours found here are appended and visited in turn. An
        // index is used because appending may move the elements, which would break iterators.
        for (std::size_t member = 0; member < group.size(); ++member) {
            const Wire& wire = wires[group[member]];
            for (const std::size_t neighbour : unexplored.AtEnds(wire)) {
                if (!grouped[neighbour]) group.push_back(neighbour);
                grouped[neighbour] = true;
            }
            // All wires at these two points are in the group by now. Dropping the points spares
            // later members the same search, which matters where many wires meet in one place.
            unexplored.RemoveAtEnds(wire);
        }
    }
    return groups;
}

/// The best of the labels on a group of wires, or nothing; the others are noted as shorted to it.
std::string ChooseLabel(Sheet& sheet, const std::vector<std::size_t>& group,
                        const RecordsByPoint& flags, const ProjectEnvironment& project) {
    std::string name;
    for (const std::size_t wire : group) {
        for (const std::size_t flag : flags.AtEnds(sheet.wires[wire])) {
            const std::string& label = sheet.flags[flag].name;
            if (EqualsNoCase(name, label)) continue;
            // The pair is noted before the choice, so it holds both the best name so far and the
            // new label. With A, B and C on one group, A is paired with B, and C with whichever of
            // them was kept, which links all three.
            if (!name.empty()) sheet.shortedPairs.push_back({name, label});
            if (PreferNetName(sheet, name, label, project)) name = label;
        }
    }
    return name;
}

void ConnectPinsToWiresAndFlags(Sheet& sheet) {
    std::unordered_map<Point, std::string_view> wireNets;
    for (const Wire& wire : sheet.wires) {
        // The first wire at a point is kept. Wires that meet belong to one group and so already
        // share a net name.
        wireNets.try_emplace(wire.p1, wire.net);
        wireNets.try_emplace(wire.p2, wire.net);
    }
    std::unordered_map<Point, std::string_view> labels;
    for (const NetFlag& flag : sheet.flags) labels[flag.position] = flag.name;

    for (SymbolInstance& instance : sheet.instances) {
        instance.pinNets.clear();
        if (!instance.symbol) continue;
        for (const SymbolPin& pin : instance.symbol->pins) {
            const Point position = instance.PinPosition(pin);
            // Each pin gets an entry, empty when nothing is connected, so positions in pinNets
            // match those in the symbol's pins. ConnectTouchingPins relies on this.
            std::string& net = instance.pinNets.emplace_back();
            // A wire takes precedence over a flag at the same point. A pin that is not wireable
            // can still take its net from a flag.
            if (pin.IsWireable() && wireNets.contains(position)) {
                net = wireNets[position];
            } else if (labels.contains(position)) {
                net = labels[position];
            }
        }
    }
}

void ConnectTouchingPins(Sheet& sheet) {
    struct LoosePin {
        const SymbolInstance* owner;
        std::string* net;
    };
    std::unordered_map<Point, std::vector<LoosePin>> loosePins;
    // The map has no dependable order, so this list makes P001, P002 and so on follow the order of
    // instances and pins.
    std::vector<Point> pointsInOrder;
    for (SymbolInstance& instance : sheet.instances) {
        for (std::size_t pin = 0; pin < instance.pinNets.size(); ++pin) {
            if (!instance.pinNets[pin].empty()) continue;
            const Point position = instance.PinPosition(instance.symbol->pins[pin]);
            if (!loosePins.contains(position)) pointsInOrder.push_back(position);
            // The pointers stay valid because no instance or pin net is added or removed until the
            // names are written through them.
            loosePins[position].push_back({&instance, &instance.pinNets[pin]});
        }
    }

    NameGenerator names('P', sheet);
    for (const Point point : pointsInOrder) {
        const std::vector<LoosePin>& pins = loosePins[point];
        // Pins were added instance by instance, so equal owners at front and back mean one owner
        // for all. A lone pin, or several pins of one instance, thus stays without a net.
        if (pins.front().owner == pins.back().owner) continue;
        const std::string name = names.Next();
        for (const LoosePin& pin : pins) *pin.net = name;
    }
}

/// The direction in which the symbol's body lies, seen from the pin on the sheet.
DirectionMask BodyDirection(const SymbolInstance& instance, const SymbolPin& pin) {
    const Justification edge =
        pin.justification == Justification::None ? pin.side : pin.justification;
    // A unit step from the pin's edge gives the direction in the symbol's own frame; the
    // instance's orientation then turns it to the sheet's.
    const DirectionMask inward = DirectionOfStep(OffsetByJustification({0, 0}, 1, edge));
    return OrientSideMask(inward, instance.transform.orientation);
}

}  // namespace

void BuildConnectionPoints(Sheet& sheet) {
    sheet.junctions.clear();
    // Without wires there are no junctions, even where several pins share a point.
    if (sheet.wires.empty()) return;

    std::unordered_map<Point, int> ends;
    const auto count = [&](Point point) {
        // Testing for equality adds a point once, when its third end is counted; a fourth end does
        // not add it again.
        if (++ends[point] == kEndsAtJunction) sheet.junctions.push_back({point});
    };
    for (const Wire& wire : sheet.wires) {
        count(wire.p1);
        count(wire.p2);
    }
    for (const SymbolInstance& instance : sheet.instances) {
        ForEachWireablePin(instance, [&](std::size_t, const SymbolPin&, Point at) { count(at); });
    }
    std::ranges::sort(sheet.junctions, ColumnMajorLess, &ConnectionPoint::position);
}

void AssignNetNames(Sheet& sheet, const ProjectEnvironment& project) {
    sheet.shortedPairs.clear();
    sheet.generatedNames.clear();
    RecordsByPoint flags;
    for (std::size_t i = 0; i < sheet.flags.size(); ++i) flags.Add(sheet.flags[i].position, i);

    NameGenerator names('N', sheet);
    for (const std::vector<std::size_t>& group : GroupWires(sheet.wires)) {
        std::string name = ChooseLabel(sheet, group, flags, project);
        // The counter moves on only for groups without a label, so labelled groups leave no gaps
        // in the numbers.
        if (name.empty()) name = names.Next();
        for (const std::size_t wire : group) sheet.wires[wire].net = name;
    }
}

void AssignPinNets(Sheet& sheet) {
    ConnectPinsToWiresAndFlags(sheet);
    if (!sheet.wires.empty()) ConnectTouchingPins(sheet);
}

void ComputeFlagDirections(Sheet& sheet) {
    std::unordered_map<Point, DirectionMask> directions;
    for (const Wire& wire : sheet.wires) {
        // A wire of zero length leads nowhere, so its point is given the direction down.
        const DirectionMask stub = wire.p1 == wire.p2 ? kDirectionDown : 0;
        directions[wire.p1] |= DirectionOfStep(wire.p2 - wire.p1) | stub;
        directions[wire.p2] |= DirectionOfStep(wire.p1 - wire.p2);
    }
    for (const SymbolInstance& instance : sheet.instances) {
        ForEachWireablePin(instance, [&](std::size_t, const SymbolPin& pin, Point position) {
            // A pin has a say only where no wire ends, and the first pin at a point decides.
            directions.try_emplace(position, BodyDirection(instance, pin));
        });
    }
    for (NetFlag& flag : sheet.flags) {
        const auto found = directions.find(flag.position);
        flag.unconnected = found == directions.end();
        // Directions of all wires ending at the point are combined, so a flag on a corner has two
        // bits set.
        flag.directionMask = flag.unconnected ? 0 : found->second;
    }
}

}  // namespace vorna
