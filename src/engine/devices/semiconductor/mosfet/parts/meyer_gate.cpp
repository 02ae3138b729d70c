#include "engine/devices/semiconductor/mosfet/parts/meyer_gate.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace mos;

/// The current of one branch whose voltage has gone from `last` to `voltage`.
Sloped BranchCurrent(Circuit& circuit, int slot, Real intrinsic, Real overlap, Real voltage,
                     Real last) {
    const int halfSlot = slot + 2;
    const bool starting = circuit.init == Init::Transient;
    circuit.state0[halfSlot] = intrinsic / 2;
    if (starting) circuit.state1[halfSlot] = intrinsic / 2;

    const Real capacitance = circuit.state0[halfSlot] + circuit.state1[halfSlot] + overlap;
    const Real charge =
        starting ? capacitance * voltage : circuit.state1[slot] + capacitance * (voltage - last);
    return ChargeCurrent(circuit, slot, Sloped{charge, {capacitance}});
}

}  // namespace

GateCapacitances MeyerGate::Intrinsic(const MosBias& bias, const ChannelPoint& channel) const {
    if (channel.gate) {
        GateCapacitances own = *channel.gate;
        if (bias.IsReversed()) std::swap(own.gs, own.gd);
        return own;
    }
    const MosBias forward = bias.Forward();
    GateCapacitances half = MeyerCapacitances(forward.vgs, forward.Vgd(), channel.von,
                                              channel.vdsat, phi, oxideCapacitance);
    if (bias.IsReversed()) std::swap(half.gs, half.gd);
    return {2 * half.gs, 2 * half.gd, 2 * half.gb};
}

void MeyerGate::AddCurrents(Circuit& circuit, int slot, const MosBias& bias, const MosBias& last,
                            const ChannelPoint& channel, TerminalFlows& currents) const {
    const GateCapacitances intrinsic = Intrinsic(bias, channel);
    currents.AddBranch(kGate, kSource,
                       BranchCurrent(circuit, slot, intrinsic.gs, overlap.gs, bias.vgs, last.vgs));
    slot += kStatesPerBranch;
    currents.AddBranch(
        kGate, kDrain,
        BranchCurrent(circuit, slot, intrinsic.gd, overlap.gd, bias.Vgd(), last.Vgd()));
    slot += kStatesPerBranch;
    currents.AddBranch(
        kGate, kBulk,
        BranchCurrent(circuit, slot, intrinsic.gb, overlap.gb, bias.Vgb(), last.Vgb()));
}

void MeyerGate::AddCapacitances(const MosBias& bias, const ChannelPoint& channel,
                                TerminalFlows& charges) const {
    const GateCapacitances intrinsic = Intrinsic(bias, channel);
    charges.AddBranch(kGate, kSource, (intrinsic.gs + overlap.gs) * Varying(bias.vgs));
    charges.AddBranch(kGate, kDrain, (intrinsic.gd + overlap.gd) * Varying(bias.Vgd()));
    charges.AddBranch(kGate, kBulk, (intrinsic.gb + overlap.gb) * Varying(bias.Vgb()));
}

void MeyerGate::Truncate(const Circuit& circuit, int slot, Real& step) const {
    for (int offset = 0; offset < kStateCount; offset += kStatesPerBranch) {
        TruncationError(circuit, slot + offset, step);
    }
}

}  // namespace vorna::VORNA_SOLVER
