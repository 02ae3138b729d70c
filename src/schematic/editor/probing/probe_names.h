/// The names of the waveforms that a probe on a sheet stands for: node voltages, device and pin
/// currents, the dissipation of a component and the current through a wire. Plain functions over
/// the sheet, so that they need no window and no results.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "schematic/editor/document/block_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

struct ProjectEnvironment;

/// Turns the names of a sheet into those of the top-level netlist's results.
struct ProbeScope {
    const BlockContext& block;
    const ProjectEnvironment& project;

    std::string Net(std::string_view name) const;
    std::string Instance(std::string_view name) const;
    bool IsGround(std::string_view net) const;
};

/// "0" or "GND", whatever the case of the latter.
bool IsGroundNetName(std::string_view name);

struct ProbeCurrent {
    std::string name;         ///< "I(R1)", "Ib(Q1)", "Ix(U1:IN)"
    bool isTerminal = false;  ///< The current of one pin rather than of the whole device.
};

/// The current that a probe on the pin of that SPICE order measures; 0 stands for the body.
/// `name` is the device's name in the results.
ProbeCurrent ProbeCurrentName(const SymbolInstance& instance, std::string_view name, int pinOrder);

/// The way that a current arrow points on the screen.
enum class CurrentArrow { None, Left, Right, Up, Down };

/// The direction of the positive current of a two-terminal device, from pin 1 to pin 2.
CurrentArrow TwoPinCurrentArrow(const SymbolInstance& instance);
/// The direction in which the positive current of that pin flows into the device.
CurrentArrow PinCurrentArrow(const Sheet& sheet, const SymbolInstance& instance, int pinOrder);

/// The voltage from net `a` to net `b`, as an expression; nothing when it is always 0.
std::optional<std::string> VoltageBetween(std::string_view a, std::string_view b,
                                          const ProbeScope& scope);

/// Whether an expression can be plotted from the results; a null test stands for no results.
using CompilesTest = std::function<bool(const std::string& expression)>;

/// The power that the component dissipates, as an expression of the results. Nothing for a kind
/// of component that has no formula; an empty text when the formula has no term.
std::optional<std::string> DissipationExpression(const SymbolInstance& instance,
                                                 const ProbeScope& scope,
                                                 const CompilesTest& compiles);

/// The sign with which the current of pin `pin` (from 1, in the symbol's order) counts in the sum
/// of the currents that leave a net: -1, 0, 1, or nothing for a device whose pins are unknown.
std::optional<int> PinCurrentSign(char letter, int pin);

/// The current through the wire, positive from its second end toward its first, as the sum of the
/// pin currents on the shorter side; empty when no such sum exists, as in a loop of wires.
std::string WireCurrentExpression(const Sheet& sheet, const Wire& wire, const ProbeScope& scope);

/// A wire current is offered only where the point lies clear of the ends of all other wires.
bool WireQualifiesForCurrent(const Sheet& sheet, const Wire& wire, Point point);

}  // namespace vorna
