/*
 * Builds the names and expressions by which results are asked for currents, voltage differences
 * and dissipation, and the arrows that show which way a current is counted. Nearly everything
 * depends on the device letter, so supporting another letter means going through the tables and
 * letter lists of several functions together. WireCurrentExpression combines ProbeCurrentName with
 * PinCurrentSign, while DissipationExpression pairs its currents with VoltageBetween. The
 * functions read only the sheet and the scope; whether the results hold what they name is left to
 * the caller or to the compile test passed in. An empty text or optional means that there is
 * nothing meaningful to plot.
 */
#include "schematic/editor/probing/probe_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "base/text.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/attributes/instance_traits.h"
#include "schematic/model/nets/net_names.h"

namespace vorna {
namespace {

/// How far, in sheet units, a wire current probe must stay from the ends of other wires.
constexpr int kClearance = 8;

const SymbolPin* PinOfOrder(const SymbolInstance& instance, int pinOrder) {
    if (!instance.symbol) return nullptr;
    const auto& pins = instance.symbol->pins;
    // Searches by SPICE order, not by position in the list. The pointer returned refers into the
    // symbol's own pins.
    const auto found = std::ranges::find(pins, pinOrder, &SymbolPin::spiceOrder);
    return found == pins.end() ? nullptr : &*found;
}

/// The names of the currents of each pin, in SPICE order, for the devices that have them.
std::optional<std::array<std::string_view, 4>> TerminalCurrents(char letter) {
    switch (letter) {
        case 'J':
        // The empty fourth entry makes ProbeCurrentName fall back to the current of the whole
        // device.
        case 'Z': return std::array<std::string_view, 4>{"Id", "Ig", "Is", ""};
        case 'M': return std::array<std::string_view, 4>{"Id", "Ig", "Is", "Ib"};
        case 'O':
        case 'T': return std::array<std::string_view, 4>{"Ia", "Ic", "Ib", "Id"};
        case 'Q': return std::array<std::string_view, 4>{"Ic", "Ib", "Ie", "Is"};
        default: return std::nullopt;
    }
}

/// Pin 1 above, below, left or right of pin 2 in the symbol: axes 1 to 4; 0 for any other layout.
int TwoPinAxis(const SymbolInstance& instance, char letter) {
    if (!instance.symbol) return 0;
    const auto& pins = instance.symbol->pins;
    // Four-pin E, G and S devices are judged by their first two pins alone.
    const bool fourPoles = pins.size() == 4 && std::string_view("EGS").find(letter) != kNotFound;
    if (pins.size() != 2 && !fourPoles) return 0;
    const Point a = pins[0].position;
    const Point b = pins[1].position;
    // Smaller y is higher up. Pins at (0,0) and (0,40) give axis 1; pins that coincide or lie
    // diagonally leave 0. For a four-pin S the axis is then reversed, 1 with 2 and 3 with 4.
    int axis = 0;
    if (a.x == b.x && a.y != b.y) axis = a.y < b.y ? 1 : 2;
    if (a.y == b.y && a.x != b.x) axis = a.x < b.x ? 3 : 4;
    // The controlled switch has its switched pins second.
    if (pins.size() == 4 && letter == 'S' && axis != 0) axis = axis % 2 == 1 ? axis + 1 : axis - 1;
    return axis;
}

using enum CurrentArrow;

/// By axis, then by orientation in the order R0, R90, R180, R270, M0, M90, M180, M270.
constexpr CurrentArrow kTwoPinArrows[4][8] = {
    {Down, Left, Up, Right, Down, Right, Up, Left},
    {Up, Right, Down, Left, Up, Left, Down, Right},
    {Right, Down, Left, Up, Left, Down, Right, Up},
    {Left, Up, Right, Down, Right, Up, Left, Down},
};

/// For a pin on no edge of the body: the way along the one wire that leaves it.
CurrentArrow ArrowAlongWire(const Sheet& sheet, Point pin, bool left, bool right, bool above,
                            bool below) {
    const Wire* only = nullptr;
    for (const Wire& wire : sheet.wires) {
        if (wire.p1 != pin && wire.p2 != pin) continue;
        // With a second wire at the pin there is no single way for the current to go, so no arrow
        // is shown. A slanted wire gives none either.
        if (only) return None;
        only = &wire;
    }
    if (!only) return None;
    if (only->p1.x == only->p2.x) {
        if (!above && only->p1 == pin) return Down;
        if (!below && only->p2 == pin) return Up;
    } else if (only->p1.y == only->p2.y) {
        if (!left && only->p1 == pin) return Right;
        if (!right && only->p2 == pin) return Left;
    }
    return None;
}

// The pin currents found at one end of a wire, as text. `unsupported` records a pin whose current
// has no known sign, and `flagged` a label through which current may go elsewhere. Either makes
// the sum incomplete, so the side still counts as present but cannot be used.
struct Side {
    std::string sum;
    bool unsupported = false;
    bool flagged = false;

    void Add(std::string_view current, bool negative) {
        // A leading plus is left out: adding I(R1) and then a negative I(R2) gives "I(R1)-I(R2)".
        if (negative) {
            sum += '-';
        } else if (!sum.empty()) {
            sum += '+';
        }
        sum += current;
    }
    /// A side without any pin current makes the other side meaningless too.
    bool IsPresent() const { return !sum.empty() || unsupported || flagged; }
    bool IsUsable() const { return !sum.empty() && !unsupported && !flagged; }
};

/// Marks the wires of `net` that can be reached from `start` without crossing `through`.
std::vector<bool> ReachableWires(const std::vector<const Wire*>& net, Point start) {
    // The flags run parallel to `net`. A wire is flagged before it is queued, so it is queued once
    // at the most and the search ends even in a loop. Wires touch here only where their ends
    // coincide.
    std::vector<bool> reached(net.size(), false);
    std::vector<std::size_t> pending;
    for (std::size_t index = 0; index < net.size(); ++index) {
        if (net[index]->p1 == start || net[index]->p2 == start) {
            reached[index] = true;
            pending.push_back(index);
        }
    }
    while (!pending.empty()) {
        const Wire& from = *net[pending.back()];
        pending.pop_back();
        for (std::size_t index = 0; index < net.size(); ++index) {
            const Wire& to = *net[index];
            const bool touches =
                from.p1 == to.p1 || from.p1 == to.p2 || from.p2 == to.p1 || from.p2 == to.p2;
            if (!reached[index] && touches) {
                reached[index] = true;
                pending.push_back(index);
            }
        }
    }
    return reached;
}

int DistanceSq(Point a, Point b) {
    const Point d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

std::string ProbeScope::Net(std::string_view name) const {
    return block.HierarchicalNetName(name, project);
}

std::string ProbeScope::Instance(std::string_view name) const {
    return block.HierarchicalInstanceName(name);
}

bool ProbeScope::IsGround(std::string_view net) const {
    return IsGroundName(net, project);
}

bool IsGroundNetName(std::string_view name) {
    // Goes by the name alone, in contrast to ProbeScope::IsGround, which takes the project into
    // account.
    return name == "0" || EqualsNoCase(name, "GND");
}

// Falls back to I(name) when no pin is asked for or the pin has no current of its own. For a Q
// device Q1, order 3 gives "Ie(Q1)"; for an X device X1, a pin called out gives "Ix(X1:out)". The
// second member is set for pin currents only, and callers use it to choose the arrow.
ProbeCurrent ProbeCurrentName(const SymbolInstance& instance, std::string_view name, int pinOrder) {
    const auto whole = [name] { return ProbeCurrent{fmt::format("I({})", name)}; };
    if (pinOrder <= 0 || !instance.symbol) return whole();
    const char letter = InstanceDeviceLetter(instance);
    if (letter == 'X' || letter == '\0') {
        const SymbolPin* pin = PinOfOrder(instance, pinOrder);
        if (!pin) return whole();
        return {fmt::format("Ix({}:{})", name, pin->name), true};
    }
    const auto currents = TerminalCurrents(letter);
    // The upper bound is tested before the lookup, since the table has four entries and order 5
    // would read past them.
    if (!currents || pinOrder > 4 || (*currents)[pinOrder - 1].empty()) return whole();
    return {fmt::format("{}({})", (*currents)[pinOrder - 1], name), true};
}

CurrentArrow TwoPinCurrentArrow(const SymbolInstance& instance) {
    const char letter = InstanceDeviceLetter(instance);
    if (std::string_view("SEGBCDILRVFHW").find(letter) == kNotFound || letter == '\0') return None;
    const int axis = TwoPinAxis(instance, letter);
    if (axis == 0) return None;
    // The orientation serves as column, so its enumerators must keep the order of the table. Pin 1
    // above pin 2 is axis 1 and thus row 0; turned by R90, column 1, the arrow is Left.
    return kTwoPinArrows[axis - 1][static_cast<int>(instance.transform.orientation)];
}

CurrentArrow PinCurrentArrow(const Sheet& sheet, const SymbolInstance& instance, int pinOrder) {
    const SymbolPin* pin = PinOfOrder(instance, pinOrder);
    if (!pin || instance.symbol->pins.size() < 2) return None;
    const Point at = instance.PinPosition(*pin);
    const Box& body = instance.bounds;
    // The corners of the box may come in either order, hence min and max. Each flag says that the
    // body extends beyond the pin on that side.
    const bool left = std::min(body.x1, body.x2) < at.x;
    const bool right = std::max(body.x1, body.x2) > at.x;
    const bool above = std::min(body.y1, body.y2) < at.y;
    const bool below = std::max(body.y1, body.y2) > at.y;
    // A pin on one edge gets an arrow into the body. With a body from (0,0) to (40,40), a pin at
    // (0,20) has nothing to its left and gives Right. A pin at a corner, inside or outside fits
    // none of the four cases.
    if (!left && right && above && below) return Right;
    if (left && !right && above && below) return Left;
    if (left && right && !above && below) return Down;
    if (left && right && above && !below) return Up;
    return ArrowAlongWire(sheet, at, left, right, above, below);
}

std::optional<std::string> VoltageBetween(std::string_view a, std::string_view b,
                                          const ProbeScope& scope) {
    // Equal names mean no voltage, and an empty name means an unconnected pin; neither gives an
    // expression.
    if (a == b || a.empty() || b.empty()) return std::nullopt;
    const bool aGround = scope.IsGround(a);
    const bool bGround = scope.IsGround(b);
    if (aGround && bGround) return std::nullopt;
    // Ground is left out of the expression: from ground to "out" is -V(out), from "out" to ground
    // V(out).
    if (aGround) return fmt::format("-V({})", b);
    if (bGround) return fmt::format("V({})", a);
    return fmt::format("V({},{})", a, b);
}

// Adds up voltage times current over the pins, in a form that depends on the device letter. The
// result can be absent, or present but empty when all the terms of a transistor drop out, so
// callers must test for both.
std::optional<std::string> DissipationExpression(const SymbolInstance& instance,
                                                 const ProbeScope& scope,
                                                 const CompilesTest& compiles) {
    if (!instance.symbol) return std::nullopt;
    const auto& pins = instance.symbol->pins;
    const std::size_t pinCount = pins.size();
    const std::string name = scope.Instance(InstanceName(instance));
    // Pin k from 1, as the results name its net; empty when it is connected to nothing.
    const auto net = [&](std::size_t k) {
        const std::string_view local = instance.PinNet(k - 1);
        return local.empty() ? std::string() : scope.Net(local);
    };
    const auto term = [&](std::size_t from, std::size_t to, std::string_view current) {
        const auto voltage = VoltageBetween(net(from), net(to), scope);
        // Pins on the same net, or a pin without one, give an empty term, which `sum` leaves out.
        return voltage ? fmt::format("{}*{}({})", *voltage, current, name) : std::string();
    };
    const auto sum = [](std::initializer_list<std::string> terms) {
        std::string total;
        for (const std::string& one : terms) {
            if (one.empty()) continue;
            if (!total.empty()) total += '+';
            total += one;
        }
        return total;
    };
    // The fourth pin of a transistor counts only where it is connected and the results know it.
    const auto fourthTerm = [&](std::string_view current) {
        // Without a connected fourth pin this compares pin 3 with itself, which VoltageBetween
        // refuses, so the term drops out without a case of its own.
        const std::size_t fourth = pinCount == 4 && !net(4).empty() ? 4 : 3;
        const std::string one = term(fourth, 3, current);
        // A missing compile test also drops the term, so callers without one get the expression
        // for three pins.
        return !one.empty() && compiles && compiles(one) ? one : std::string();
    };

    const char letter = InstanceDeviceLetter(instance);
    if (std::string_view("BCDEFGHILRVW").find(letter) != kNotFound && letter != '\0') {
        if (pinCount < 2) return std::nullopt;
        const std::string one = term(1, 2, "I");
        return one.empty() ? std::nullopt : std::optional(one);
    }
    switch (letter) {
        case 'S': {
            if (pinCount < 2) return std::nullopt;
            // The pins are taken in the opposite order to the devices above, in step with the
            // reversed signs that PinCurrentSign gives for S.
            const std::string one = term(2, 1, "I");
            return one.empty() ? std::nullopt : std::optional(one);
        }
        case 'M':
            if (pinCount < 3) return std::nullopt;
            // Voltages are taken against pin 3. For M1 with nets d and g and a grounded third pin
            // this begins V(d)*Id(M1)+V(g)*Ig(M1).
            return sum({term(1, 3, "Id"), term(2, 3, "Ig"), fourthTerm("Ib")});
        case 'Q':
            if (pinCount < 3) return std::nullopt;
            return sum({term(1, 3, "Ic"), term(2, 3, "Ib"), fourthTerm("Is")});
        case 'J':
        case 'Z':
            if (pinCount < 3) return std::nullopt;
            return sum({term(1, 3, "Id"), term(2, 3, "Ig")});
        case 'O':
        case 'T':
            if (pinCount < 4) return std::nullopt;
            // Treated as two ports, pins 1 and 2 with one current and pins 3 and 4 with the other.
            return sum({term(1, 2, "Ia"), term(3, 4, "Ib")});
        case 'X':
        case '\0': {
            std::string total;
            // There is no common reference pin, so every pin is measured against ground. Grounded
            // pins would add zero and are skipped, as are unconnected ones.
            for (std::size_t k = 1; k <= pinCount; ++k) {
                const std::string pinNet = net(k);
                if (pinNet.empty() || scope.IsGround(pinNet)) continue;
                if (!total.empty()) total += '+';
                total += fmt::format("V({})*Ix({}:{})", pinNet, name, pins[k - 1].name);
            }
            return total.empty() ? std::nullopt : std::optional(total);
        }
        default: return std::nullopt;
    }
}

// Gives the sign with which a pin's current enters the sums of WireCurrentExpression, with `pin`
// counted from 1. Zero marks a pin that adds nothing, such as pin 3 of a G device; no value means
// that the device is not supported, which spoils its side of the wire. R has -1 at pin 1 and 1 at
// pin 2.
std::optional<int> PinCurrentSign(char letter, int pin) {
    if (std::string_view("BCDEFGHILRVW").find(letter) != kNotFound && letter != '\0') {
        return pin == 1 ? -1 : pin == 2 ? 1 : pin <= 4 ? 0 : -1;
    }
    if (letter == 'S') return pin == 1 ? 1 : pin == 2 ? -1 : pin <= 4 ? 0 : -1;
    if (std::string_view("JMQXZ").find(letter) != kNotFound || letter == '\0') return -1;
    return std::nullopt;
}

// Taking the wire out splits its net in two. By Kirchhoff's current law the pin currents gathered
// on either part add up to the current in the wire, so one complete side is enough. An empty text
// means that neither side could tell.
std::string WireCurrentExpression(const Sheet& sheet, const Wire& wire, const ProbeScope& scope) {
    if (wire.net.empty()) return {};
    const Point a = wire.p1;
    const Point b = wire.p2;
    std::vector<const Wire*> net;
    for (const Wire& other : sheet.wires) {
        // The wire is left out by address, so it must be an element of sheet.wires; a copy would
        // find the original as a second path between its ends and be taken for a loop.
        if (&other != &wire && EqualsNoCase(other.net, wire.net)) net.push_back(&other);
    }
    const std::vector<bool> fromA = ReachableWires(net, a);
    const std::vector<bool> fromB = ReachableWires(net, b);
    // In a loop the current divides in a way that no sum of pin currents tells.
    for (std::size_t index = 0; index < net.size(); ++index) {
        if (fromA[index] && fromB[index]) return {};
    }
    const auto sideOf = [&](Point point, const std::vector<bool>& reached, Point end) {
        // A pin directly on the wire's end belongs to that side even where no other wire meets it.
        if (point == end) return true;
        for (std::size_t index = 0; index < net.size(); ++index) {
            if (net[index]->p1 == point || net[index]->p2 == point) return bool(reached[index]);
        }
        return false;
    };

    Side sideA;
    Side sideB;
    for (const SymbolInstance& instance : sheet.instances) {
        if (!instance.symbol) continue;
        const char letter = InstanceDeviceLetter(instance);
        const std::string name = scope.Instance(InstanceName(instance));
        const auto& pins = instance.symbol->pins;
        for (std::size_t index = 0; index < pins.size(); ++index) {
            if (!pins[index].IsWireable()) continue;
            const Point at = instance.PinPosition(pins[index]);
            const bool onA = sideOf(at, fromA, a);
            const bool onB = sideOf(at, fromB, b);
            if (!onA && !onB) continue;
            // A pin belonging to both sides cannot be assigned, as with a wire whose ends
            // coincide.
            if (onA && onB) return {};
            if (IsJumper(instance)) return {};
            const std::string current =
                ProbeCurrentName(instance, name, pins[index].spiceOrder).name;
            const std::optional<int> sign = PinCurrentSign(letter, static_cast<int>(index) + 1);
            Side& side = onA ? sideA : sideB;
            if (!sign) {
                side.unsupported = true;
            } else if (*sign != 0) {
                // Side B counts the currents the other way round.
                side.Add(current, onA ? *sign > 0 : *sign < 0);
            }
        }
    }
    for (const NetFlag& flag : sheet.flags) {
        // A label spoils only the side it is on; the sum of the other side can still be used.
        if (sideOf(flag.position, fromA, a)) sideA.flagged = true;
        if (sideOf(flag.position, fromB, b)) sideB.flagged = true;
    }
    const bool bothPresent = sideA.IsPresent() && sideB.IsPresent();
    const bool useA = bothPresent && sideA.IsUsable();
    const bool useB = bothPresent && sideB.IsUsable();
    // Both sums describe the same current, so the shorter text is preferred: "I(R1)" over
    // "I(R2)+I(C1)". Equal lengths take side B.
    if (useA && useB) return sideA.sum.size() < sideB.sum.size() ? sideA.sum : sideB.sum;
    return useA ? sideA.sum : useB ? sideB.sum : std::string();
}

bool WireQualifiesForCurrent(const Sheet& sheet, const Wire& wire, Point point) {
    // Identity is by address here too, so a copy of a wire does not qualify.
    const auto inSheet = [&](const Wire& candidate) { return &candidate == &wire; };
    if (std::ranges::none_of(sheet.wires, inSheet)) return false;
    return std::ranges::all_of(sheet.wires, [&](const Wire& other) {
        // Squared distances avoid a root. An offset of (5,5) from another wire's end gives 50,
        // under the limit of 64, and is refused; (6,6) gives 72 and passes. The wire's own ends
        // are not tested.
        return &other == &wire || (DistanceSq(point, other.p1) >= kClearance * kClearance &&
                                   DistanceSq(point, other.p2) >= kClearance * kClearance);
    });
}

}  // namespace vorna
