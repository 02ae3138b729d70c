/// The gate charges of a MOSFET after Meyer. His model gives capacitances only, so each charge is
/// carried from one time point to the next with the mean of its capacitance at the two.
#pragma once

#include "engine/devices/semiconductor/mosfet/parts/terminal_flows.h"
#include "engine/devices/semiconductor/shared/meyer.h"

namespace vorna::VORNA_SOLVER {

/// Of one device at one temperature. Its states begin at the `slot` that each function is given.
struct MeyerGate {
    /// For each of gs, gd and gb: the charge, its current, and half of the intrinsic capacitance.
    static constexpr int kStatesPerBranch = 3;
    static constexpr int kStateCount = 3 * kStatesPerBranch;

    Real oxideCapacitance = 0;
    Real phi = 0;
    GateCapacitances overlap;

    bool StoresCharge() const {
        return oxideCapacitance != 0 || overlap.gs != 0 || overlap.gd != 0 || overlap.gb != 0;
    }

    /// Without the overlaps.
    GateCapacitances Intrinsic(const MosBias& bias, const ChannelPoint& channel) const;

    /// Adds the currents that charge the gate on its way from `last`, the last accepted bias.
    void AddCurrents(Circuit& circuit, int slot, const MosBias& bias, const MosBias& last,
                     const ChannelPoint& channel, TerminalFlows& currents) const;

    /// Adds the small-signal capacitances as slopes.
    void AddCapacitances(const MosBias& bias, const ChannelPoint& channel,
                         TerminalFlows& charges) const;

    void Truncate(const Circuit& circuit, int slot, Real& step) const;
};

}  // namespace vorna::VORNA_SOLVER
