/*
 * Writes the nodes of an element line, in the order and number that the element's letter calls
 * for. `Format` picks the method for the letter; the methods turn nets into node names through
 * `MemberNode` or `SpiceNetName` and append them to a shared line, which `Format` hands out and
 * empties. The placeholder counter and the expanded buses outlive a call, so one object has to
 * serve all the lines among which placeholder names must not repeat. Missing nodes and misused
 * buses end the netlist by an exception.
 */
#include "schematic/model/netlist/elements/node_lists.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "schematic/model/netlist/elements/element_lines.h"
#include "schematic/model/netlist/elements/project_forms.h"
#include "schematic/model/netlist/hierarchy.h"
#include "schematic/model/netlist/netlist_error.h"
#include "schematic/model/nets/bus_names.h"
#include "schematic/model/nets/net_names.h"

namespace vorna {
namespace {

/// A device whose first pins must all be connected.
struct FixedForm {
    char letter;
    std::size_t nodeCount;
    std::string_view device;
};

constexpr FixedForm kFixedForms[] = {
    {'C', 2, "capacitor"}, {'D', 2, "diode"},      {'I', 2, "current source"},
    {'L', 2, "Inductor"},  {'R', 2, "resistor"},   {'V', 2, "Voltage source"},
    {'J', 3, "JFET"},      {'Q', 3, "transistor"},
};

[[noreturn]] void ThrowMissingNodes(const Element& element, std::string_view device) {
    ThrowNetlistError(fmt::format("{}: Missing {} Nodes", element.name, device));
}

/// Calls `fill(pin)` for each number that the order of the pins skips before that pin, and
/// `visit(pin, net)` for each pin.
template <class Filler, class Visitor>
void WalkPinOrder(const Element& element, Filler fill, Visitor visit) {
    // `expected` also moves on by one with each pin visited. Pins numbered 1, 2 and 5 give two
    // visits, two fills for 3 and 4, and a last visit. The pins must stand in rising order; one
    // numbered below `expected` is visited without a fill.
    int expected = 1;
    for (std::size_t index = 0; index < element.symbol.pins.size(); ++index, ++expected) {
        const SymbolPin& pin = element.symbol.pins[index];
        for (; expected < pin.spiceOrder; ++expected) fill(pin);
        visit(pin, element.instance.PinNet(index));
    }
}

}  // namespace

std::string NodeLists::Format(const Element& element, std::size_t member) {
    // Set before any node is written, because `MemberNode` reads it to choose a conductor.
    member_ = member;
    const auto* form = std::ranges::find(kFixedForms, element.letter, &FixedForm::letter);
    if (form != std::end(kFixedForms)) {
        AddRequiredNodes(element, form->nodeCount, form->device);
        if (element.letter == 'Q') AddSubstrate(element);
    } else if (element.letter == 'M') {
        AddMosfetNodes(element);
    } else if (element.letter == 'A') {
        AddSpecialFunctionNodes(element);
    } else if (element.letter == 'X' || element.letter == kBlockLetter) {
        AddNamedNets(NetsBeforePins(element));
        AddCallNodes(element);
        AddNamedNets(NetsAfterPins(element));
    } else {
        AddOrderedNodes(element);
    }
    return std::exchange(line_, {});
}

void NodeLists::AddRequiredNodes(const Element& element, std::size_t count,
                                 std::string_view device) {
    for (std::size_t pin = 0; pin < count; ++pin) {
        const std::string_view net = element.instance.PinNet(pin);
        // This test must come before `MemberNode`, which would give an empty net a made-up name
        // and so hide the missing connection.
        if (net.empty()) ThrowMissingNodes(element, device);
        Add(MemberNode(net));
    }
}

void NodeLists::AddSubstrate(const Element& element) {
    const std::size_t pinCount = element.symbol.pins.size();
    if (draft_.isLvs && pinCount == 3) return;
    // A fourth pin supplies the substrate; without one it is node 0, except that a three-pin
    // transistor in an LVS netlist gets no substrate node at all. A net "SUB" is written "[SUB]",
    // a plain "0" stays bare.
    const std::string node = MemberNode(pinCount == 4 ? element.instance.PinNet(3) : "0");
    // The brackets tell a named node from the model that may stand in its place.
    Add(std::ranges::all_of(node, IsDigit) ? node : '[' + node + ']');
}

void NodeLists::AddMosfetNodes(const Element& element) {
    const SymbolInstance& instance = element.instance;
    const std::size_t pinCount = element.symbol.pins.size();
    if (pinCount < 3) ThrowMissingNodes(element, "MOSFET");
    // Pins without a net are not refused here; they get an "unconnected_pin" name.
    for (std::size_t pin = 0; pin < pinCount; ++pin) Add(MemberNode(instance.PinNet(pin)));
    if (pinCount > 3) return;
    const std::string substrate = element.Text(AttributeId::DefSubstrate);
    const bool isNamed = !substrate.empty() && !IsExteriorPart(instance, draft_.Context().settings);
    // A three-pin symbol still needs a fourth node. It is the net named by the attribute, or else
    // the net of the third pin; an exterior part always takes the latter.
    Add(MemberNode(isNamed ? substrate : instance.PinNet(2)));
}

void NodeLists::AddSpecialFunctionNodes(const Element& element) {
    const std::string_view lastNet = element.instance.PinNet(element.symbol.pins.size() - 1);
    // The last pin's net serves as the common node, and node 0 does when that pin is unconnected.
    // With nets "", "in" and "com" the line reads "com in com".
    const std::string common = MemberNode(lastNet.empty() ? "0" : lastNet);
    WalkPinOrder(
        element,
        [&](const SymbolPin&) {
            // The number is used up though no placeholder is written, so the placeholders that
            // follow move on by one.
            ++nextPlaceholder_;
            Add(common);
        },
        [&](const SymbolPin&, std::string_view net) {
            Add(net.empty() || net == lastNet ? common : MemberNode(net));
        });
}

void NodeLists::AddOrderedNodes(const Element& element) {
    // Both prefixes draw on one counter. Pins numbered 1 and 3, the first on "in" and the second
    // unconnected, give "in p001 u002" when the counter stands at 1.
    WalkPinOrder(
        element, [&](const SymbolPin&) { Add(Placeholder("p", 3)); },
        [&](const SymbolPin&, std::string_view net) {
            Add(net.empty() ? Placeholder("u", 3) : MemberNode(net));
        });
}

void NodeLists::AddCallNodes(const Element& element) {
    std::size_t fillers = 0;
    WalkPinOrder(
        element,
        [&](const SymbolPin& next) {
            // A skipped number is filled as wide as the pin after it: one number skipped before a
            // pin "A[2:3]" gives two placeholders, such as "MP_01 MP_02".
            const std::size_t width = ConductorsOf(next.name).size();
            // The sum runs over the whole element and is checked before the loop, so a large gap
            // in the numbers can't swell the line.
            if ((fillers += width) > kMaxBusWidth) {
                ThrowNetlistError(element.name + ": Too many pin numbers are skipped");
            }
            for (std::size_t filler = 0; filler < width; ++filler) Add(Placeholder("MP_", 2));
        },
        [&](const SymbolPin& pin, std::string_view net) {
            if (IsBusName(pin.name)) return AddBusPinNodes(element, pin, net);
            AddSinglePinNode(element, pin, net);
        });
}

void NodeLists::AddBusPinNodes(const Element& element, const SymbolPin& pin, std::string_view net) {
    // A member of an array takes one conductor from a bus, which leaves no way to share out a pin
    // that takes several itself.
    if (IsBusName(element.name)) {
        ThrowNetlistError(fmt::format("An array of {}, {}, cannot have a BUS pins, {}",
                                      element.letter == 'X' ? "components" : "blocks", element.name,
                                      pin.name));
    }
    for (const std::string& conductor : NetsOnBusPin(pin.name, net)) {
        Add(conductor.empty() ? NotConnected() : SpiceNetName(conductor));
    }
}

void NodeLists::AddSinglePinNode(const Element& element, const SymbolPin& pin,
                                 std::string_view net) {
    if (net.empty()) return Add(NotConnected());
    const bool isBus = IsBusName(net);
    // The order of these tests matters: in an array a bus is shared out among the members, so this
    // must come before the refusal of buses below.
    if (isBus && IsBusName(element.name)) return Add(MemberNode(net));
    // A subcircuit call gets the ground node even where the sheet has a port of that name; a block
    // goes on to `SpiceNetName`, which keeps the port's name.
    if (!isBus && element.letter == 'X' && IsGroundName(net, draft_.Context().project)) {
        return Add(Ground());
    }
    if (isBus || IsBusLabel(sheet_, net)) {
        ThrowNetlistError(fmt::format("A bus, {}, is connected to single conductor pin {}({})", net,
                                      element.name, pin.name));
    }
    Add(SpiceNetName(net));
}

void NodeLists::AddNamedNets(const std::vector<std::string>& nets) {
    for (const std::string& net : nets) {
        // `SpiceNetName` would turn an empty name into an "unconnected_pin" node and so add a node
        // that the call should not have.
        if (!net.empty()) Add(SpiceNetName(net));
    }
}

void NodeLists::Add(std::string_view node) {
    line_ += ' ';
    line_ += node;
}

std::string NodeLists::SpiceNetName(std::string_view net) {
    if (net.empty()) return fmt::format("unconnected_pin{}", draft_.unconnectedPinCounter++);
    // A port named like ground keeps its name, since writing the ground node would cut the line
    // off from the port.
    const bool isGround = IsGroundName(net, draft_.Context().project) && !IsPortName(sheet_, net);
    return std::string(isGround ? Ground() : net);
}

std::string NodeLists::MemberNode(std::string_view net) {
    std::string node = SpiceNetName(net);
    if (!IsBusName(node)) return node;
    // A bus is expanded once and then looked up for the other members. Of "A[2:3]", member 1 gets
    // "A[3]"; member 2 has no conductor and gets an "NC_" placeholder.
    const auto [bus, isNew] = conductorsOfBus_.try_emplace(node);
    if (isNew) bus->second = ConductorsOf(node);
    const bool exists = member_ < bus->second.size() && !bus->second[member_].empty();
    return exists ? bus->second[member_] : NotConnected();
}

std::string NodeLists::Placeholder(std::string_view prefix, int digits) {
    // The digits are a minimum: 7 gives "NC_07" and 100 gives "NC_100". As all prefixes share the
    // counter, no number comes twice.
    return fmt::format("{}{:0{}}", prefix, nextPlaceholder_++, digits);
}

}  // namespace vorna
