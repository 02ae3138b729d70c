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

/// Below the threshold Meyer gives the channel's whole share to the source, which so jumps to the
/// other end where drain and source swap. A transmission gate near its threshold that holds its
/// two sides a few millivolts apart while the clock moves its gate lifts whichever side is the
/// source past the other, and the solution lies on the jump: with the share on either end, the
/// ends swap, and Newton's iteration hands it to and fro for ever. Within this many volts of the
/// swap the share passes from one end to the other in proportion, so that the two sides move
/// together, each with the part of the share that keeps them so. A microvolt, the default
/// absolute tolerance of a voltage, within which a solution does not tell the two ends apart.
constexpr Real kShareHandover = 1e-6;

/// Hands the share over in `intrinsic` and returns the slope by vds of its gate-source
/// capacitance, which that of gate-drain mirrors; 0 where the share is not handed over.
Real HandOver(const MosBias& bias, const ChannelPoint& channel, GateCapacitances& intrinsic) {
    if (channel.gate || !(std::abs(bias.vds) < kShareHandover) ||
        bias.Forward().vgs > channel.von) {
        return 0;
    }
    const Real share = intrinsic.gs + intrinsic.gd;
    intrinsic.gs = share * (1 + bias.vds / kShareHandover) / 2;
    intrinsic.gd = share - intrinsic.gs;
    return share / (2 * kShareHandover);
}

/// The slope by vds of the current of a branch whose capacitance has the slope `handover`: its
/// charge moves with the half of the capacitance that the end of the step holds.
TerminalFlow HandOverCurrent(const Circuit& circuit, Real handover, Real voltage, Real last) {
    TerminalFlow current;
    AddBranchSlopes(current, kDrain, kSource,
                    circuit.integrator.ag0 * handover / 2 * (voltage - last));
    return current;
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
    GateCapacitances intrinsic = Intrinsic(bias, channel);
    const Real handover = HandOver(bias, channel, intrinsic);
    if (handover != 0 && circuit.init != Init::Transient) {
        currents.AddBranch(kGate, kSource, HandOverCurrent(circuit, handover, bias.vgs, last.vgs));
        currents.AddBranch(kGate, kDrain,
                           HandOverCurrent(circuit, -handover, bias.Vgd(), last.Vgd()));
    }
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
