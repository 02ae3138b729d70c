/// The operating-point load of a silicon-on-insulator MOSFET: its currents between its nodes, with
/// their slopes by every node voltage, stamped into the circuit.
#pragma once

#include "engine/devices/b3soi/charges.h"

namespace vorna::VORNA_SOLVER::b3soi {

/// The nodes that a device's currents join, in the order of its stamp.
enum Slot {
    kDrainNode,
    kGateNode,
    kSourceNode,
    kSubstrateNode,
    kBodyContactNode,
    kBodyNode,
    kTemperatureNode,
    kDrainPrime,
    kSourcePrime,
    kGatePrime,
    kMidGate,
    kAmbient,  ///< ground, where the heat goes
    kSlotCount
};
using NodalDual = RealDual<kSlotCount>;

struct B3soiOperatingPoint;

/// Every matrix element between two of a device's nodes, taken once at set-up.
class B3soiStamp {
public:
    void Setup(Circuit& circuit, const B3soiNodes& nodes);

    /// A current that flows through the device from `from` to `to`; `at` are the node voltages at
    /// which it was evaluated. `into` sums what enters each node.
    void Add(Circuit& circuit, Slot from, Slot to, const NodalDual& current,
             const std::array<Real, kSlotCount>& at, std::array<NodalDual, kSlotCount>& into) const;

    Node NodeOf(Slot slot) const { return nodes_[slot]; }

    /// Shows the values at the debug nodes, as their voltages.
    void ShowDebug(Circuit& circuit, const std::array<Real, kDebugNodeCount>& values) const;

    /// The small-signal model at the operating point of the last load, at the circuit's `omega`.
    void AcLoad(const Circuit& circuit, const B3soiOperatingPoint& point) const;

private:
    std::array<Node, kDebugNodeCount> debugNodes_{};
    std::array<MatrixEntry*, kDebugNodeCount> debugEntries_{};
    std::array<Node, kSlotCount> nodes_{};
    std::array<std::array<MatrixEntry*, kSlotCount>, kSlotCount> entries_{};
};

/// A current that the device passes between two of its nodes.
struct B3soiBranch {
    Slot from, to;
    NodalDual current;
    bool capacitive = false;  ///< that of a charge, which the small-signal model takes as such
};

/// A charge that the device holds on one of its nodes, against its image on source' (for the heat
/// that it stores, on the ambient).
struct B3soiCharge {
    Slot node;
    int state;  ///< where it is kept, from the device's `stateSlot`
    NodalDual charge;

    Slot Image() const { return node == kTemperatureNode ? kAmbient : kSourcePrime; }
};

/// What a load leaves for the other slots and for the next load.
struct B3soiOperatingPoint {
    std::vector<B3soiBranch> branches;  ///< as stamped, so that a bypassed load can do it again
    std::vector<B3soiCharge> charges;   ///< when the analysis needs them
    bool bypassed = false;              ///< the last load kept the linearisation before it
    std::array<Real, kDebugNodeCount> debug{};  ///< what the debug nodes show
    bool reversed = false;
    B3soiChannel channel;
    B3soiBodyCurrents body;
    B3soiGateCurrents gate;
    BiasDual iii;                            ///< from the drain into the body, by impact ionisation
    Real qinv = 0;                           ///< the charge of the inversion layer
    std::array<NodalDual, kSlotCount> into;  ///< the currents into each node, from the device
    std::array<Real, kSlotCount> at{};       ///< the node voltages of the evaluation
    Real power = 0;                          ///< dissipated in the channel

    /// Into a terminal, with the node inside it.
    Real Into(Slot terminal, Slot inner) const { return into[terminal].value + into[inner].value; }
};

/// Whether the currents into drain and body still hold at the new solution.
bool B3soiConverged(const Circuit& circuit, const B3soiStamp& stamp,
                    const B3soiOperatingPoint& point);

/// Evaluates the device at its present bias and stamps it.
void LoadB3soi(Circuit& circuit, B3soiInstance& fet, const B3soiStamp& stamp,
               B3soiOperatingPoint& point);

}  // namespace vorna::VORNA_SOLVER::b3soi
