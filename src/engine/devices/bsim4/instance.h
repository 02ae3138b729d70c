/// One BSIM4 element: its nodes, what it stamps, and what its last load left.
#pragma once

#include <array>
#include <functional>

#include "engine/core/device/nonlinear_stamp.h"
#include "engine/devices/bsim/shared/overlap.h"
#include "engine/devices/bsim4/channel.h"
#include "engine/devices/bsim4/junction.h"
#include "engine/devices/semiconductor/mosfet/parts/bias.h"

namespace vorna::VORNA_SOLVER::bsim {

/// The nodes of one instance: its terminals first, in netlist order, then the inner ones. An inner
/// node that the instance does not need is the terminal it stands for.
enum Bsim4Node {
    kDrain,
    kGate,
    kSource,
    kBulk,
    kDrainPrime,
    kGatePrime,
    kMidgate,
    kSourcePrime,
    kBodyPrime,
    kDrainBody,
    kSourceBody,
    kChargeNode,
    kGroundNode,  ///< the circuit's ground, against which the charge node's voltage is taken
    kBsim4NodeCount
};

/// The voltages of one evaluation, over source', in n-channel form.
struct Bsim4Voltages {
    Real vds = 0, vgs = 0, vbs = 0;
    Real vges = 0;  ///< gate over source'
    Real vgms = 0;  ///< midgate over source'
    Real vdbs = 0;  ///< dbody over source'
    Real vsbs = 0;  ///< sbody over source'
    Real vses = 0;  ///< source over source'
    Real vdes = 0;  ///< drain over source'
    Real qnqs = 0;  ///< the charge node's voltage: the channel's charge deficit, times 1e9
};

/// A current from one node of the instance to another, in n-channel form, with its slopes by vgs,
/// vds, vbs and one more voltage over source'.
using Bsim4Flow = RealDual<4>;

/// The voltage of `node` over source', of those that are the fourth voltage of a flow. Inline:
/// every load and convergence test asks it of each flow.
inline Real ExtraVoltage(Bsim4Node extra, const Bsim4Voltages& v) {
    switch (extra) {
        case kGate: return v.vges;
        case kMidgate: return v.vgms;
        case kDrainBody: return v.vdbs;
        case kSourceBody: return v.vsbs;
        case kSource: return v.vses;
        case kDrain: return v.vdes;
        case kChargeNode: return v.qnqs;
        default: return 0;
    }
}

inline Real ChangeOf(const Bsim4Flow& flow, const std::array<Real, 4>& from,
                     const std::array<Real, 4>& to) {
    Real change = 0;
    for (size_t i = 0; i < 4; ++i) change += flow.partials[i] * (to[i] - from[i]);
    return change;
}

struct Bsim4Branch {
    Bsim4Node from = kDrainPrime;
    Bsim4Node to = kSourcePrime;
    Bsim4Node extra = kSourcePrime;  ///< over source', the fourth voltage; none if source' itself
    NonlinearStamp<4> stamp;
    /// On a cache line of its own, which the load writes and the stamp and the convergence test
    /// read.
    alignas(64) Bsim4Flow current;

    Real ExtraVoltage(const Bsim4Voltages& v) const { return bsim::ExtraVoltage(extra, v); }
    std::array<Real, 4> Voltages(const Bsim4Voltages& v) const {
        return {v.vgs, v.vds, v.vbs, ExtraVoltage(v)};
    }
    /// By how much the current changes from `from` to `to`.
    Real Change(const Bsim4Voltages& from, const Bsim4Voltages& to) const {
        const auto& slope = current.partials;
        const Real change = slope[0] * (to.vgs - from.vgs) + slope[1] * (to.vds - from.vds) +
                            slope[2] * (to.vbs - from.vbs);
        if (extra == kSourcePrime) return change;
        return change + slope[3] * (ExtraVoltage(to) - ExtraVoltage(from));
    }
};

/// A conductance between two nodes that does not depend on the bias.
struct Bsim4Resistor {
    Bsim4Node a = kDrain;
    Bsim4Node b = kDrainPrime;
    Real Bsim4Local::*value = nullptr;  ///< the conductance
    ConductanceStamp stamp;
    Real conductance = 0;  ///< at the present temperature
};

enum Bsim4BranchKind {
    kChannel,
    kDrainToBulk,
    kSourceToBulk,
    kGateToSource,
    kGateToDrain,
    kGateToBulk,
    kSourceJunction,
    kDrainJunction,
    kGateResistance,
    kSourceResistance,
    kDrainResistance,
    kRelaxationToDrain,  ///< trnqsmod: where the channel's charge arrives, at its own pace
    kRelaxationToSource,
    kChargeNodeDecay,  ///< trnqsmod: the deficit decays towards zero
    kBranchCount
};

/// A charge on one node, against `to`, kept in the state vectors from `slot` on.
struct Bsim4Charge {
    Bsim4Node node = kGatePrime;
    Bsim4Node to = kSourcePrime;
    Bsim4Node extra = kSourcePrime;
    int slot = 0;
    NonlinearStamp<4> stamp;
    alignas(64) Bsim4Flow charge;  ///< with its current, on two cache lines of their own
    Bsim4Flow current;             ///< in a transient

    std::array<Real, 4> Voltages(const Bsim4Voltages& v) const {
        return {v.vgs, v.vds, v.vbs, bsim::ExtraVoltage(extra, v)};
    }
};

enum Bsim4ChargeKind {
    kBulkCharge,
    kGateCharge,
    kDrainCharge,
    kMidgateCharge,
    kSourceJunctionCharge,
    kDrainJunctionCharge,
    kChannelCharge,  ///< trnqsmod: the deficit grows with the channel's equilibrium charge
    kDeficitCharge,  ///< trnqsmod: and falls as the deficit is made up
    kChargeCount
};

/// The intrinsic nodes, in the order of the rows and columns of `Bsim4Instance::block`.
inline constexpr Bsim4Node kBlockNodes[] = {kDrainPrime, kGatePrime, kSourcePrime, kBodyPrime};

/// How many states an instance keeps: the voltages of its last load, then its charges.
inline constexpr int kBsim4StateCount = 29;
/// Where each kind of charge is kept among them, and the source's, which the others imply.
inline constexpr int kChargeSlots[kChargeCount] = {11, 13, 15, 17, 19, 21, 23, 25};
inline constexpr int kSourceChargeSlot = 28;

struct Bsim4Instance : InstanceOf<Bsim4Model>, Bsim4Layout, MosStart {
    Given<Real> m;

    std::array<Node, kBsim4NodeCount> nodes{};
    const Bsim4SizeParams* params = nullptr;
    const Bsim4Thermal* thermal = nullptr;
    // What every load looks at, kept together on few cache lines.
    Real coxWL = 0;  ///< of all fingers
    Real von = 0;    ///< the threshold of the last load, for limiting the next step
    std::array<bool, kBranchCount> present{};
    std::array<bool, kChargeCount> charged{};
    bool hasCharges = false;  ///< as of the last load
    /// Drain', gate', source' and body', by rows and columns, for a device without gate, body or
    /// bias-dependent series networks.
    bool compact = false;
    std::array<std::array<MatrixEntry*, 4>, 4> block{};

    Bsim4Local local;
    Bsim4Junctions junctions;
    std::array<Bsim4Branch, kBranchCount> branches;
    std::vector<Bsim4Resistor> resistors;
    std::array<Bsim4Charge, kChargeCount> charges;
    /// The channel's charges on gate', drain' and body', which the node charges include unless
    /// the channel is non-quasi-static.
    Bsim4Flow intrinsicGate, intrinsicDrain, intrinsicBulk;
    Overlap drainOverlap, sourceOverlap;  ///< of the gate, of all fingers
    MatrixEntry* chargeDiagonal = nullptr;

    // As of the last load.
    Bsim4Voltages voltages;
    Bsim4Channel channel;
    Bsim4Body body;

    /// Inline: every load and convergence test asks them.
    Bsim4Voltages VoltagesIn(const std::vector<Real>& solution) const;

    /// gm, gds and gmbs of the channel current, as the channel sees its bias: by the voltages of
    /// the end that acts as the source. Of all fingers, of one device.
    std::array<Real, 3> ChannelConductances() const;
    /// Into a terminal, of the whole instance, at the present solution.
    Real Current(const Circuit& circuit, int terminal) const;
    /// The same of the small-signal solution.
    Complex AcCurrent(const Circuit& circuit, int terminal) const;

    /// What enters each stamp in a small-signal analysis, as a current and a charge whose slopes
    /// are the real and imaginary admittances: the operating point's, with the lag of a
    /// non-quasi-static channel at the present frequency.
    void VisitAcFlows(
        const Circuit& circuit,
        const std::function<void(const NonlinearStamp<4>&, Bsim4Node from, Bsim4Node to,
                                 const Bsim4Flow& current, const Bsim4Flow& charge)>& visit) const;
};

inline Bsim4Voltages Bsim4Instance::VoltagesIn(const std::vector<Real>& solution) const {
    const Real polarity = model->Polarity();
    const Real source = solution[nodes[kSourcePrime]];
    const auto over = [&](Bsim4Node node) { return polarity * (solution[nodes[node]] - source); };
    return {.vds = over(kDrainPrime),
            .vgs = over(kGatePrime),
            .vbs = over(kBodyPrime),
            .vges = over(kGate),
            .vgms = over(kMidgate),
            .vdbs = over(kDrainBody),
            .vsbs = over(kSourceBody),
            .vses = over(kSource),
            .vdes = over(kDrain),
            .qnqs = polarity * solution[nodes[kChargeNode]]};
}

void Bsim4Noise(const Circuit& circuit, const Bsim4Instance& fet, NoiseData& noise);

OpTable Bsim4OpTable(const Circuit& circuit, std::span<const Bsim4Instance> instances);

}  // namespace vorna::VORNA_SOLVER::bsim
