/// One silicon-on-insulator MOSFET: its card, the nodes it joins, and what its set-up leaves.
#pragma once

#include <array>

#include "engine/core/device/records.h"
#include "engine/devices/b3soi/size_params.h"

namespace vorna::VORNA_SOLVER::b3soi {

/// The terminals in netlist order, and what the fifth to seventh nodes may be.
enum Terminal { kDrain, kGate, kSource, kSubstrate, kFifth, kSixth, kSeventh };

/// How the body is reached from outside.
enum class BodyTie {
    None,      ///< it floats, or the film is fully depleted and has no body node
    Resistor,  ///< through the body resistance from the body contact
    Contact,   ///< the body node is the body contact
};

/// The nodes that the quantities of a run with `debug` show as voltages.
inline constexpr const char* kDebugNodeNames[] = {
    "Vbs",   "Ids",  "Ic",  "Ibs", "Ibd", "Iii", "Ig",  "Gigg", "Gigd", "Gigb",
    "Igidl", "Itun", "Ibp", "Cbb", "Cbd", "Cbg", "Qbf", "Qjs",  "Qjd"};
inline constexpr int kDebugNodeCount = std::size(kDebugNodeNames);

/// Of one device; ground where it has no such node.
struct B3soiNodes {
    Node drain, gate, source, substrate;
    Node bodyContact, body, temperature;
    Node drainPrime, sourcePrime, gatePrime, midGate;
    std::array<Node, kDebugNodeCount> debug{};
};

/// The five voltages of `ic`, each against the source.
struct B3soiInitialConditions {
    Given<Real> vds, vgs, vbs, ves, vps;
};

struct B3soiInstance : InstanceOf<B3soiModel>, B3soiLayout {
    bool off;
    B3soiInitialConditions ic;
    int bjtoff, debug;
    Given<Real> vbsusr;
    Given<int> tnodeout;
    Given<int> soimod, rgatemod;  ///< the card's; after set-up, those in force

    B3soiNodes nodes;
    bool floatingBody = false;  ///< it has a body node of its own, which nothing ties
    BodyTie bodyTie = BodyTie::None;
    int stateSlot = 0;

    const B3soiSizeParams* params = nullptr;
    B3soiInstanceValues values{};

    bool IsSelfHeating() const { return model->IsSelfHeating(rth0); }
};

/// Fills in the instance's defaults, settles its modes and makes its inner nodes.
void SetupB3soiInstance(Circuit& circuit, B3soiInstance& fet, B3soiModel& model);

}  // namespace vorna::VORNA_SOLVER::b3soi
