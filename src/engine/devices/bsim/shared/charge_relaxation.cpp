/*
 * Lets the channel charge lag behind the bias by means of an extra circuit node whose voltage
 * stands for the charge still missing. `Load` turns that deficit into currents at the drain and
 * the source, with the gate as their return, and balances the node. It keeps the resulting flows
 * with their slopes, and `AcLoad` and `Current` reuse them, so a `Load` at the operating point has
 * to come first.
 */
#include "engine/devices/bsim/shared/charge_relaxation.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

using namespace mos;

/// The deficit is kept on this capacitance, which brings it into the range of voltages.
constexpr Real kNodeCapacitance = 1e-9;

enum State { kVoltageState, kChargeState, kChargeCurrentState, kStateCount };

}  // namespace

// The quotient loses its meaning as the channel charge nears zero, so below a limit the fixed
// share for saturation stands in. For an oxide capacitance of 1e-14 F that limit is 1e-19 C; the
// comparison includes equality, which also covers 0 / 0.
BiasDual DrainShare(const IntrinsicCharges<BiasDual>& charges, Real oxideCapacitance,
                    Partition partition) {
    const BiasDual channel = charges.Channel();
    if (abs(channel) <= 1e-5 * oxideCapacitance) return SaturatedDrainShare(partition);
    return charges.drain / channel;
}

ChargeRelaxation::ChargeRelaxation(Circuit& circuit, const InstanceHead& instance,
                                   const TerminalStamp& device)
    : node_(circuit.MakeVoltageNode(instance.name, "charge")),
      slot_(circuit.ReserveStates(kStateCount, instance)),
      polarity_(device.Polarity()),
      m_(device.Multiplier()) {
    const auto [drain, gate, source, bulk] = device.Nodes();
    // This order of controls must match `voltages` and the slopes that `widened` builds in `Load`:
    // gate, drain, bulk, node.
    const std::array<NodePair, 4> controls{
        {{gate, source}, {drain, source}, {bulk, source}, {node_, kGround}}};
    drainStamp_ = {circuit, {drain, gate}, controls};
    sourceStamp_ = {circuit, {source, gate}, controls};
    nodeStamp_ = {circuit, {node_, kGround}, controls};
}

// The stored and predicted voltages already carry the polarity, so only the one read from the
// circuit is multiplied by it. In the remaining cases the deficit starts at zero.
Real ChargeRelaxation::NodeVoltage(const Circuit& circuit, bool off) const {
    switch (ChooseBiasSource(circuit, off)) {
        case BiasSource::Iterate: return polarity_ * circuit.Voltage(node_);
        case BiasSource::Predicted: return PredictState(circuit, slot_ + kVoltageState);
        case BiasSource::Stored: return circuit.state0[slot_ + kVoltageState];
        default: return 0;
    }
}

void ChargeRelaxation::Load(Circuit& circuit, const MosBias& bias, bool off,
                            const RelaxingChannel& channel) {
    // Puts the slopes of a forward bias back on the real terminals, swapped if the device is
    // reversed. The fourth slope is zero because the channel's own quantities do not depend on the
    // node.
    const auto widened = [&](const BiasDual& forward) {
        const auto slopes = ByTerminal(forward, bias.IsReversed()).partials;
        return Flow{forward.value, {slopes[kGate], slopes[kDrain], slopes[kBulk], 0}};
    };
    const Real voltage = circuit.state0[slot_ + kVoltageState] = NodeVoltage(circuit, off);
    const std::array voltages{bias.vgs, bias.vds, bias.vbs, voltage};

    // The last variable is the node voltage with a slope of one; 1 uV on it means a deficit of
    // 1e-15 C.
    const Flow deficit = kNodeCapacitance * Flow::Variables(voltages).back();
    const Flow decay = widened(channel.rate) * deficit;
    const Flow share = widened(channel.drainShare);
    // The share belongs to the drain of the forward channel. In a reversed device that is the
    // source terminal, so a share of 0.4 leaves 0.6 for the real drain.
    drainCurrent_ = (bias.IsReversed() ? 1 - share : share) * decay;
    sourceCurrent_ = decay - drainCurrent_;
    // With the decay current, the node's balance reads d(deficit)/dt = d(equilibrium)/dt - rate *
    // deficit, so at a steady bias the deficit dies away.
    nodeCharge_ = deficit - widened(channel.equilibrium);

    drainStamp_.Load(circuit, drainCurrent_, voltages, m_, polarity_);
    sourceStamp_.Load(circuit, sourceCurrent_, voltages, m_, polarity_);
    nodeStamp_.Load(circuit, decay + ChargeCurrent(circuit, slot_ + kChargeState, nodeCharge_),
                    voltages, m_, polarity_);
}

void ChargeRelaxation::AcLoad(const Circuit& circuit) const {
    drainStamp_.AcLoad(circuit, drainCurrent_, {}, m_);
    sourceStamp_.AcLoad(circuit, sourceCurrent_, {}, m_);
    // The two currents add up to the decay again, since `Load` formed the source's part as the
    // remainder.
    nodeStamp_.AcLoad(circuit, drainCurrent_ + sourceCurrent_, nodeCharge_, m_);
}

Real ChargeRelaxation::Current(int terminal) const {
    const Real drain = m_ * polarity_ * drainCurrent_.value;
    const Real source = m_ * polarity_ * sourceCurrent_.value;
    switch (terminal) {
        case kDrain: return drain;
        case kSource: return source;
        // The gate returns what drain and source take, so the terminal currents sum to zero and
        // the bulk has none.
        case kGate: return -(drain + source);
        default: return 0;
    }
}

}  // namespace vorna::VORNA_SOLVER::bsim
