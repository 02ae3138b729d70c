/// A four-terminal MOSFET whose model gives currents and charges: its series resistances, junctions
/// and overlaps, and the steps of a load. A load calls `MoveBias`, evaluates its channel at the
/// forward bias, and calls `SetCurrents`, `SetCharges` if the circuit needs them, and `Load`.
#pragma once

#include "engine/devices/bsim/shared/intrinsic_charges.h"
#include "engine/devices/bsim/shared/overlap.h"
#include "engine/devices/semiconductor/mosfet/parts/bias_dual.h"
#include "engine/devices/semiconductor/mosfet/parts/bulk_junction.h"
#include "engine/devices/semiconductor/mosfet/parts/terminal_flows.h"
#include "engine/devices/semiconductor/mosfet/parts/terminal_network.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Turns the slopes by a forward bias into those by the potentials of the terminals.
inline TerminalFlow ByTerminal(const BiasDual& forward, bool reversed) {
    const auto [byGate, byDrain, byBulk] = forward.partials;
    const Real bySource = -(byGate + byDrain + byBulk);
    return {forward.value,
            {reversed ? bySource : byDrain, byGate, reversed ? byDrain : bySource, byBulk}};
}

/// What surrounds the channel of one device, at one temperature.
struct Parasitics {
    BulkJunction sourceJunction;
    BulkJunction drainJunction;
    Overlap sourceOverlap;
    Overlap drainOverlap;
    Real bulkOverlap = 0;  ///< F
};

/// Of `Parasitics`, each with its capacitance as the slope.
struct ParasiticCharges {
    Sloped bulkSource, bulkDrain, gateSource, gateDrain, gateBulk;
};

/// The charges on the terminals. `reversed` says that the channel takes the drain for its source.
TerminalFlows SumCharges(const IntrinsicCharges<BiasDual>& intrinsic, bool reversed,
                         const ParasiticCharges& parasitic);

class ChargeTransistor {
public:
    void Setup(Circuit& circuit, const InstanceHead& instance, const MosResistances& resistances,
               Real polarity, Real m);
    void SetParasitics(const Parasitics& parasitics) {
        parasitics_ = parasitics;
        junctionsStoreCharge_ =
            parasitics.sourceJunction.StoresCharge() || parasitics.drainJunction.StoresCharge();
    }

    /// Chooses the bias of this load. An operating point starts from `firstGuess` unless there are
    /// initial conditions; `von` is the threshold of the last evaluation.
    [[gnu::always_inline]] const MosBias& MoveBias(Circuit& circuit, const InstanceHead& instance,
                                                   const MosStart& start, const MosBias& firstGuess,
                                                   Real von);
    /// Whether this load may stamp the last linearisation again: bypass is on, and the iterate
    /// moves the bias and the currents by less than their tolerances.
    bool MayKeepLast(const Circuit& circuit, bool off) const;
    /// The currents that enter by the end that acts as the drain, and leave by the other end and by
    /// the bulk.
    [[gnu::always_inline]] void SetCurrents(const Circuit& circuit, const BiasDual& channel,
                                            const BiasDual& substrate);
    [[gnu::always_inline]] void SetCharges(Circuit& circuit,
                                           const IntrinsicCharges<BiasDual>& intrinsic);

    void Load(Circuit& circuit) const {
        stamp_.Load(circuit, currents_, bias_);
        network_.Load();
    }

    void AcLoad(const Circuit& circuit) const {
        stamp_.AcLoad(circuit, currents_, charges_);
        network_.Load();
    }

    /// Whether the currents of the last load still hold in the new solution.
    bool Converged(const Circuit& circuit) const;
    void Truncate(const Circuit& circuit, Real& step) const;

    /// Into a terminal, of the whole instance.
    Real Current(const Circuit& circuit, int terminal) const {
        return stamp_.Current(circuit, currents_[terminal], bias_);
    }

    const TerminalNetwork& Network() const { return network_; }
    const TerminalStamp& Stamp() const { return stamp_; }

    // Of one device, as of the last load.
    const MosBias& Bias() const { return bias_; }
    ParasiticCharges ChargesOfParasitics() const;

private:
    /// The source's charge is minus the sum of these, and needs no state.
    static constexpr mos::Terminal kChargedTerminals[] = {mos::kBulk, mos::kGate, mos::kDrain};
    static constexpr int kStatesPerCharge = 2;
    static constexpr int kStateCount =
        MosBias::kStateCount + kStatesPerCharge * std::size(kChargedTerminals);

    [[gnu::always_inline]] MosBias Limited(Circuit& circuit, const InstanceHead& instance,
                                           const MosBias& proposed, const MosBias& old,
                                           Real von) const;

    int slot_ = 0;
    MosBias bias_;
    Sloped sourceDiode_;
    Sloped drainDiode_;
    TerminalFlow drainCurrent_;  ///< without those that charge
    TerminalFlow bulkCurrent_;   ///< likewise
    TerminalFlows currents_;
    TerminalStamp stamp_;
    Parasitics parasitics_;
    bool junctionsStoreCharge_ = false;
    TerminalNetwork network_;
    TerminalFlows charges_;  ///< at the operating point
};

// The steps of a load, here so that they are inlined into each model's own.

namespace charge_transistor {

/// Whether a flow and all its slopes are zero, so that its branch would add nothing.
inline bool IsZero(const BiasDual& flow) {
    return flow.value == 0 && flow.partials == decltype(flow.partials){};
}

/// Adds to `row` what a branch from one terminal to another brings to the row of `from` (`sign`
/// 1) or of `to` (-1), as `TerminalFlows::AddBranch` adds it.
template <int sign>
[[gnu::always_inline]] inline void AddEnd(TerminalFlow& row, mos::Terminal from, mos::Terminal to,
                                          const Sloped& branch) {
    const Real slope = branch.partials[0];
    if constexpr (sign > 0) {
        row.value += branch.value;
        AddBranchSlopes(row, from, to, slope);
    } else {
        row.value -= branch.value;
        AddBranchSlopes(row, from, to, -slope);
    }
}

}  // namespace charge_transistor

inline MosBias ChargeTransistor::Limited(Circuit& circuit, const InstanceHead& instance,
                                         const MosBias& proposed, const MosBias& old,
                                         Real von) const {
    bool limited = false;
    const MosBias channel = LimitChannelBias(proposed, old, von, limited);
    const MosBias bias =
        LimitBulkBias(channel, old, parasitics_.sourceJunction, parasitics_.drainJunction, limited);
    if (limited) circuit.NotConverged(instance);
    return bias;
}

inline const MosBias& ChargeTransistor::MoveBias(Circuit& circuit, const InstanceHead& instance,
                                                 const MosStart& start, const MosBias& firstGuess,
                                                 Real von) {
    switch (ChooseBiasSource(circuit, start.off)) {
        case BiasSource::Iterate:
            bias_ = Limited(circuit, instance, stamp_.BiasIn(circuit.rhsOld),
                            MosBias::InState(circuit.state0, slot_), von);
            break;
        case BiasSource::Predicted:
            bias_ = Limited(circuit, instance, MosBias::Predicted(circuit, slot_),
                            MosBias::InState(circuit.state0, slot_), von);
            break;
        case BiasSource::Stored: bias_ = MosBias::InState(circuit.state0, slot_); break;
        case BiasSource::Start: bias_ = start.FirstGuess(stamp_.Polarity(), firstGuess); break;
        case BiasSource::InitialCondition:
            bias_ = start.off ? MosBias{} : start.InitialBias(stamp_.Polarity());
            break;
        case BiasSource::Off: bias_ = {}; break;
    }
    bias_.Store(circuit, slot_);
    return bias_;
}

inline void ChargeTransistor::SetCurrents(const Circuit& circuit, const BiasDual& channel,
                                          const BiasDual& substrate) {
    using namespace mos;
    sourceDiode_ = parasitics_.sourceJunction.Current(bias_.vbs, circuit.options.gmin);
    drainDiode_ = parasitics_.drainJunction.Current(bias_.Vbd(), circuit.options.gmin);

    // Written in place, each element once: a copy of the flows would read back what was just
    // written, which stalls.
    const auto [byGate, byDrain, byBulk] = channel.partials;
    const ChannelPoint point{
        .current = channel.value, .gm = byGate, .gds = byDrain, .gmbs = byBulk};
    const bool reversed = bias_.IsReversed();
    if (reversed) {
        currents_.SetChannel<kSource, kDrain>(point);
    } else {
        currents_.SetChannel<kDrain, kSource>(point);
    }
    if (!charge_transistor::IsZero(substrate)) {
        currents_.AddBranch(reversed ? kSource : kDrain, kBulk, ByTerminal(substrate, reversed));
    }
    currents_.AddBranch(kBulk, kSource, sourceDiode_);
    currents_.AddBranch(kBulk, kDrain, drainDiode_);
    // Copied by value and slopes apart: as wholes, the rows would be read back in other pieces
    // than they were written in.
    drainCurrent_.value = currents_[kDrain].value;
    drainCurrent_.partials = currents_[kDrain].partials;
    bulkCurrent_.value = currents_[kBulk].value;
    bulkCurrent_.partials = currents_[kBulk].partials;
}

inline void ChargeTransistor::SetCharges(Circuit& circuit,
                                         const IntrinsicCharges<BiasDual>& intrinsic) {
    using namespace mos;
    using namespace charge_transistor;
    const bool reversed = bias_.IsReversed();
    if (!circuit.IsTransient()) {
        charges_ = SumCharges(intrinsic, reversed, ChargesOfParasitics());
        return;
    }
    // The source needs no state, so only the other rows of `SumCharges` are summed, in its order.
    const BiasDual drain = reversed ? intrinsic.Channel() - intrinsic.drain : intrinsic.drain;
    TerminalFlow bulkCharge = ByTerminal(intrinsic.bulk, reversed);
    TerminalFlow gateCharge = ByTerminal(intrinsic.gate, reversed);
    TerminalFlow drainCharge = ByTerminal(drain, reversed);
    if (junctionsStoreCharge_) {
        const Sloped bulkSource = parasitics_.sourceJunction.Charge(bias_.vbs, sourceDiode_);
        const Sloped bulkDrain = parasitics_.drainJunction.Charge(bias_.Vbd(), drainDiode_);
        AddEnd<1>(bulkCharge, kBulk, kSource, bulkSource);
        AddEnd<1>(bulkCharge, kBulk, kDrain, bulkDrain);
        AddEnd<-1>(drainCharge, kBulk, kDrain, bulkDrain);
    }
    const Sloped gateSource = parasitics_.sourceOverlap.Charge(Varying(bias_.vgs));
    const Sloped gateDrain = parasitics_.drainOverlap.Charge(Varying(bias_.Vgd()));
    AddEnd<1>(gateCharge, kGate, kSource, gateSource);
    AddEnd<1>(gateCharge, kGate, kDrain, gateDrain);
    AddEnd<-1>(drainCharge, kGate, kDrain, gateDrain);
    if (parasitics_.bulkOverlap != 0) {
        const Sloped gateBulk = parasitics_.bulkOverlap * Varying(bias_.Vgb());
        AddEnd<1>(gateCharge, kGate, kBulk, gateBulk);
        AddEnd<-1>(bulkCharge, kGate, kBulk, gateBulk);
    }

    // The rows in the order of their states, each turned into its current in place.
    const TerminalFlow* rows[] = {&bulkCharge, &gateCharge, &drainCharge};
    static_assert(std::size(rows) == std::size(kChargedTerminals));
    const Real ag0 = circuit.integrator.ag0;
    int slot = slot_ + MosBias::kStateCount;
#pragma GCC unroll 3
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const TerminalFlow& charge = *rows[i];
        const Real current = ChargeCurrent(circuit, slot, charge.value);
        currents_.AddBranch(kChargedTerminals[i], kSource, charge.Chain(current, ag0));
        slot += kStatesPerCharge;
    }
}

}  // namespace vorna::VORNA_SOLVER::bsim
