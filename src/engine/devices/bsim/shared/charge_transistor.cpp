/*
 * Sums a transistor's charges onto its terminals and judges whether its last linearisation still
 * holds. Setup comes first, since it reserves the states and makes the stamp. The tests and the
 * parasitic charges then work from the bias, diode and current fields that the inline load steps
 * leave behind.
 */
#include "engine/devices/bsim/shared/charge_transistor.h"

namespace vorna::VORNA_SOLVER::bsim {

using namespace mos;

// Used outside transient analysis. SetCharges sums the same rows itself in a transient, in this
// order, so a branch added here is needed there too.
TerminalFlows SumCharges(const IntrinsicCharges<BiasDual>& intrinsic, bool reversed,
                         const ParasiticCharges& parasitic) {
    // In reverse the model's drain is the real source, so the real drain gets the remainder of the
    // channel charge.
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
    slot_ = circuit.ReserveStates(kStateCount, instance);
    stamp_ = {circuit, network_.Setup(circuit, instance, resistances, m), polarity, m};
}

bool ChargeTransistor::MayKeepLast(const Circuit& circuit, bool off) const {
    // This has to run before MoveBias, which overwrites bias_ and would leave no step to measure.
    // Other bias sources do not start from rhsOld, so the comparison below would not apply to
    // them.
    if (!MayBypass(circuit) || ChooseBiasSource(circuit, off) != BiasSource::Iterate) return false;
    const MosBias proposed = stamp_.BiasIn(circuit.rhsOld);
    const MosBias step = proposed - bias_;
    return BiasesAgree(circuit, proposed, bias_) && CurrentHolds(circuit, drainCurrent_, step) &&
           CurrentHolds(circuit, bulkCurrent_, step);
}

// The junction charges use the diode currents that SetCurrents stores, so it must have run at this
// bias.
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

bool ChargeTransistor::Converged(const Circuit& circuit) const {
    // Reads the new solution in rhs, where MayKeepLast reads the previous one in rhsOld.
    const MosBias step = stamp_.BiasIn(circuit.rhs) - bias_;
    return CurrentHolds(circuit, drainCurrent_, step) && CurrentHolds(circuit, bulkCurrent_, step);
}

void ChargeTransistor::Truncate(const Circuit& circuit, Real& step) const {
    // Skips the bias states at the front, then visits the bulk, gate and drain charges at offsets
    // 0, 2 and 4 beyond them.
    for (int offset = MosBias::kStateCount; offset < kStateCount; offset += kStatesPerCharge) {
        TruncationError(circuit, slot_ + offset, step);
    }
}

}  // namespace vorna::VORNA_SOLVER::bsim
