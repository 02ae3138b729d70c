#include "engine/devices/bsim/shared/charge_transistor.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using namespace mos;

/// The source's charge is minus the sum of these, and needs no state.
constexpr Terminal kChargedTerminals[] = {kBulk, kGate, kDrain};
constexpr int kStatesPerCharge = 2;
constexpr int kStateCount = MosBias::kStateCount + kStatesPerCharge * std::size(kChargedTerminals);

/// Whether a flow and all its slopes are zero, so that its branch would add nothing.
bool IsZero(const BiasDual& flow) {
    return flow.value == 0 && flow.partials == decltype(flow.partials){};
}

/// Adds to `row` what a branch from one terminal to another brings to the row of `from` (`sign`
/// 1) or of `to` (-1), as `TerminalFlows::AddBranch` adds it.
template <int sign>
[[gnu::always_inline]] inline void AddEnd(TerminalFlow& row, Terminal from, Terminal to,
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

MosBias Limited(Circuit& circuit, const InstanceHead& instance, const MosBias& proposed,
                const MosBias& old, Real von, const Parasitics& parasitics) {
    bool limited = false;
    const MosBias channel = LimitChannelBias(proposed, old, von, limited);
    const MosBias bias =
        LimitBulkBias(channel, old, parasitics.sourceJunction, parasitics.drainJunction, limited);
    if (limited) circuit.NotConverged(instance);
    return bias;
}

}  // namespace

TerminalFlows SumCharges(const IntrinsicCharges<BiasDual>& intrinsic, bool reversed,
                         const ParasiticCharges& parasitic) {
    const BiasDual drain = reversed ? intrinsic.Channel() - intrinsic.drain : intrinsic.drain;
    TerminalFlows charges;
    charges.AddBranch(kGate, kSource, ByTerminal(intrinsic.gate, reversed));
    charges.AddBranch(kBulk, kSource, ByTerminal(intrinsic.bulk, reversed));
    charges.AddBranch(kDrain, kSource, ByTerminal(drain, reversed));
    charges.AddBranch(kBulk, kSource, parasitic.bulkSource);
    charges.AddBranch(kBulk, kDrain, parasitic.bulkDrain);
    charges.AddBranch(kGate, kSource, parasitic.gateSource);
    charges.AddBranch(kGate, kDrain, parasitic.gateDrain);
    charges.AddBranch(kGate, kBulk, parasitic.gateBulk);
    return charges;
}

void ChargeTransistor::Setup(Circuit& circuit, const InstanceHead& instance,
                             const MosResistances& resistances, Real polarity, Real m) {
    slot_ = circuit.ReserveStates(kStateCount);
    stamp_ = {circuit, network_.Setup(circuit, instance, resistances, m), polarity, m};
}

const MosBias& ChargeTransistor::MoveBias(Circuit& circuit, const InstanceHead& instance,
                                          const MosStart& start, const MosBias& firstGuess,
                                          Real von) {
    const MosBias old = MosBias::InState(circuit.state0, slot_);
    const auto limited = [&](const MosBias& proposed) {
        return Limited(circuit, instance, proposed, old, von, parasitics_);
    };
    switch (ChooseBiasSource(circuit, start.off)) {
        case BiasSource::Iterate: bias_ = limited(stamp_.BiasIn(circuit.rhsOld)); break;
        case BiasSource::Predicted: bias_ = limited(MosBias::Predicted(circuit, slot_)); break;
        case BiasSource::Stored: bias_ = old; break;
        case BiasSource::Start: bias_ = start.FirstGuess(stamp_.Polarity(), firstGuess); break;
        case BiasSource::InitialCondition:
            bias_ = start.off ? MosBias{} : start.InitialBias(stamp_.Polarity());
            break;
        case BiasSource::Off: bias_ = {}; break;
    }
    bias_.Store(circuit, slot_);
    return bias_;
}

bool ChargeTransistor::MayKeepLast(const Circuit& circuit, bool off) const {
    if (!MayBypass(circuit) || ChooseBiasSource(circuit, off) != BiasSource::Iterate) return false;
    const MosBias proposed = stamp_.BiasIn(circuit.rhsOld);
    const MosBias step = proposed - bias_;
    return BiasesAgree(circuit, proposed, bias_) && CurrentHolds(circuit, drainCurrent_, step) &&
           CurrentHolds(circuit, bulkCurrent_, step);
}

void ChargeTransistor::SetCurrents(const Circuit& circuit, const BiasDual& channel,
                                   const BiasDual& substrate) {
    sourceDiode_ = parasitics_.sourceJunction.Current(bias_.vbs, circuit.options.gmin);
    drainDiode_ = parasitics_.drainJunction.Current(bias_.Vbd(), circuit.options.gmin);

    // Written in place, each element once: a copy of the flows would read back what was just
    // written, which stalls.
    const auto [byGate, byDrain, byBulk] = channel.partials;
    const ChannelPoint point{
        .current = channel.value, .gm = byGate, .gds = byDrain, .gmbs = byBulk};
    if (bias_.IsReversed()) {
        currents_.SetChannel<kSource, kDrain>(point);
        if (!IsZero(substrate)) currents_.AddBranch(kSource, kBulk, ByTerminal(substrate, true));
    } else {
        currents_.SetChannel<kDrain, kSource>(point);
        if (!IsZero(substrate)) currents_.AddBranch(kDrain, kBulk, ByTerminal(substrate, false));
    }
    currents_.AddBranch(kBulk, kSource, sourceDiode_);
    currents_.AddBranch(kBulk, kDrain, drainDiode_);
    drainCurrent_ = currents_[kDrain];
    bulkCurrent_ = currents_[kBulk];
}

ParasiticCharges ChargeTransistor::ChargesOfParasitics() const {
    // Junctions without capacitance or transit time hold none: most devices have no areas given.
    if (!junctionsStoreCharge_) {
        return {.gateSource = parasitics_.sourceOverlap.Charge(Varying(bias_.vgs)),
                .gateDrain = parasitics_.drainOverlap.Charge(Varying(bias_.Vgd())),
                .gateBulk = parasitics_.bulkOverlap * Varying(bias_.Vgb())};
    }
    return {.bulkSource = parasitics_.sourceJunction.Charge(bias_.vbs, sourceDiode_),
            .bulkDrain = parasitics_.drainJunction.Charge(bias_.Vbd(), drainDiode_),
            .gateSource = parasitics_.sourceOverlap.Charge(Varying(bias_.vgs)),
            .gateDrain = parasitics_.drainOverlap.Charge(Varying(bias_.Vgd())),
            .gateBulk = parasitics_.bulkOverlap * Varying(bias_.Vgb())};
}

void ChargeTransistor::SetCharges(Circuit& circuit, const IntrinsicCharges<BiasDual>& intrinsic) {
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

bool ChargeTransistor::Converged(const Circuit& circuit) const {
    const MosBias step = stamp_.BiasIn(circuit.rhs) - bias_;
    return CurrentHolds(circuit, drainCurrent_, step) && CurrentHolds(circuit, bulkCurrent_, step);
}

void ChargeTransistor::Truncate(const Circuit& circuit, Real& step) const {
    for (int offset = MosBias::kStateCount; offset < kStateCount; offset += kStatesPerCharge) {
        TruncationError(circuit, slot_ + offset, step);
    }
}

}  // namespace vorna::VORNA_SOLVER::bsim
