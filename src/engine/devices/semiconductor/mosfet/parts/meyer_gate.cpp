#include "engine/devices/semiconductor/mosfet/parts/meyer_gate.h"

#include <tuple>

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

/// Whether the iterate at `bias`, with the capacitances `intrinsic`, would carry the channel's
/// whole share below the threshold from the end that held it in the last iterate, whose states
/// begin at `slot`, to the other. A gate that rises over the step lifts whichever end holds the
/// share past the other, so that neither end can hold it: the solution lies on the hand-over, and
/// an iteration that steps over it hands the share to and fro, until the step is so short that the
/// gate moves the ends by less than the hand-over's microvolt in each. Such an iterate takes the
/// charges at the swap instead, with the drain at the source's potential, where the share is on
/// neither end, and the next lands on the hand-over, whose slope then holds the ends together. A
/// falling gate pulls the end that holds the share down and away from the other: each end can
/// hold it, and the iterate is left alone.
bool StopsAtSwap(const Circuit& circuit, int slot, const MosBias& bias, const MosBias& last,
                 const ChannelPoint& channel, const GateCapacitances& intrinsic) {
    if (circuit.init == Init::Transient || channel.gate || std::abs(bias.vds) < kShareHandover ||
        bias.Forward().vgs > channel.von || !(bias.vgs - last.vgs + bias.Vgd() - last.Vgd() > 0)) {
        return false;
    }
    const Real lastSource = circuit.state0[slot + 2];
    const Real lastDrain = circuit.state0[slot + MeyerGate::kStatesPerBranch + 2];
    return intrinsic.gs == 0 ? intrinsic.gd > 0 && lastDrain == 0 && lastSource > 0
                             : intrinsic.gd == 0 && lastSource == 0 && lastDrain > 0;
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
    MosBias at = bias;
    if (StopsAtSwap(circuit, slot, bias, last, channel, intrinsic)) {
        ++circuit.nonConvergedCount;
        at.vds = 0;
        intrinsic = Intrinsic(at, channel);
    }
    // The currents taken at the swap follow their tangents back to the bias, which differs from
    // it by the drain's potential alone.
    const Real drainShift = bias.vds - at.vds;
    const Real handover = HandOver(at, channel, intrinsic);
    if (handover != 0 && circuit.init != Init::Transient) {
        for (const auto& [end, slope, voltage, lastVoltage] :
             {std::tuple{kSource, handover, at.vgs, last.vgs},
              std::tuple{kDrain, -handover, at.Vgd(), last.Vgd()}}) {
            TerminalFlow current = HandOverCurrent(circuit, slope, voltage, lastVoltage);
            current.value += current.partials[kDrain] * drainShift;
            currents.AddBranch(kGate, end, current);
        }
    }
    currents.AddBranch(kGate, kSource,
                       BranchCurrent(circuit, slot, intrinsic.gs, overlap.gs, at.vgs, last.vgs));
    slot += kStatesPerBranch;
    Sloped drainCurrent =
        BranchCurrent(circuit, slot, intrinsic.gd, overlap.gd, at.Vgd(), last.Vgd());
    drainCurrent.value -= drainCurrent.partials[0] * drainShift;
    currents.AddBranch(kGate, kDrain, drainCurrent);
    slot += kStatesPerBranch;
    currents.AddBranch(
        kGate, kBulk, BranchCurrent(circuit, slot, intrinsic.gb, overlap.gb, at.Vgb(), last.Vgb()));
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
