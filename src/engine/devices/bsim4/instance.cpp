/*
 * Reports what a loaded instance carries: its channel conductances, the current into a terminal,
 * and its small-signal flows. Both terminal currents sum over branches, charges and resistors and
 * credit each end to a terminal through TerminalAt. Current extends the last load linearly to the
 * present solution, while AcCurrent takes its flows from VisitAcFlows, which works in the
 * channel's lag. They rely on a load having filled the branches and charges, and change nothing in
 * the instance.
 */
#include "engine/devices/bsim4/instance.h"

namespace vorna::VORNA_SOLVER::bsim {

// Reversed, the current is -f(vgs - vds, -vds, vbs - vds), so the stored slopes mix the channel's
// own. With gm 3, gds 1 and gmbs 0.5 they are -3, 4.5 and -0.5, and the sums below give 3, 1 and
// 0.5 back.
std::array<Real, 3> Bsim4Instance::ChannelConductances() const {
    const auto [byVgs, byVds, byVbs, unused] = branches[kChannel].current.partials;
    if (!channel.reversed) return {byVgs, byVds, byVbs};
    // The channel's current flows the other way, and its voltages are taken from the drain.
    return {-byVgs, byVds + byVgs + byVbs, -byVbs};
}

namespace {

/// The terminal that a node of the instance is, if any.
Bsim4Node TerminalAt(const Bsim4Instance& fet, Bsim4Node node) {
    // An inner node that is not a node of its own belongs to its terminal.
    static constexpr Bsim4Node kTerminalOf[] = {
        kDrain,  kGate, kSource, kBulk, kDrain,          kGate,          kGate,
        kSource, kBulk, kBulk,   kBulk, kBsim4NodeCount, kBsim4NodeCount};
    // The four terminals come first in Bsim4Node, and the table above is indexed by the same enum,
    // so a change of its order must be made in both.
    if (node < kDrainPrime) return node;
    if (kTerminalOf[node] == kBsim4NodeCount) return kBsim4NodeCount;
    // An inner node with a circuit node of its own belongs to no terminal; its current reaches the
    // terminal through the element that joins them.
    return fet.nodes[node] == fet.nodes[kTerminalOf[node]] ? kTerminalOf[node] : kBsim4NodeCount;
}

}  // namespace

Real Bsim4Instance::Current(const Circuit& circuit, int terminal) const {
    const Bsim4Voltages now = VoltagesIn(circuit.rhsOld);
    const auto at = [&](Bsim4Node node) { return TerminalAt(*this, node); };
    Real into = 0;
    for (int i = 0; i < kBranchCount; ++i) {
        if (!present[i]) continue;
        const Bsim4Branch& branch = branches[i];
        // The load may have been made at slightly different voltages, so its current is corrected
        // by its slopes times the change since.
        const Real current = branch.current.value + branch.Change(voltages, now);
        // A flow whose two ends fall on the same terminal is added and taken away again, and so
        // cancels.
        if (at(branch.from) == terminal) into += current;
        if (at(branch.to) == terminal) into -= current;
    }
    if (hasCharges && circuit.IsTransient()) {
        for (int i = 0; i < kChargeCount; ++i) {
            if (!charged[i]) continue;
            const Bsim4Charge& charge = charges[i];
            const Real current =
                charge.current.value +
                ChangeOf(charge.current, charge.Voltages(voltages), charge.Voltages(now));
            if (at(charge.node) == terminal) into += current;
            if (at(charge.to) == terminal) into -= current;
        }
    }
    const Real polarity = model->Polarity();
    for (const Bsim4Resistor& resistor : resistors) {
        // The polarity brings the voltage into n-channel form like the other flows, and the factor
        // on the sum at the end turns everything back.
        const Real current =
            resistor.conductance * polarity * circuit.Voltage(nodes[resistor.a], nodes[resistor.b]);
        if (at(resistor.a) == terminal) into += current;
        if (at(resistor.b) == terminal) into -= current;
    }
    return m * polarity * into;
}

void Bsim4Instance::VisitAcFlows(
    const Circuit& circuit,
    const std::function<void(const NonlinearStamp<4>&, Bsim4Node, Bsim4Node, const Bsim4Flow&,
                             const Bsim4Flow&)>& visit) const {
    const Bsim4Flow none;
    const bool relaxing = trnqsmod != 0;
    // acnqsmod: what the channel takes from drain and source follows with a lag of tau.
    Real inPhase = 1;
    Real outOfPhase = 0;  ///< times omega
    Real lag = 0;         ///< outOfPhase / omega²
    // The gate conductance divides in tau, so a channel without any gets no lag. With trnqsmod
    // set, acnqsmod has no effect here.
    if (acnqsmod != 0 && !relaxing && hasCharges && channel.gateConductance.value != 0) {
        const Real tau = coxWL / channel.gateConductance.value;
        const Real phase = circuit.omega * tau;
        // These split 1 / (1 + j omega tau) into inPhase - j omega lag. At omega tau = 1 it is 0.5
        // - 0.5j. Taking lag from tau rather than from outOfPhase avoids a division by zero at
        // omega 0.
        inPhase = 1 / (1 + phase * phase);
        outOfPhase = circuit.omega * phase * inPhase;
        lag = tau * inPhase;
    }
    for (int i = 0; i < kBranchCount; ++i) {
        if (!present[i]) continue;
        // The channel's charges go straight back onto the nodes below, so the charge node's
        // branches and its two charges are left out.
        if (relaxing &&
            (i == kRelaxationToDrain || i == kRelaxationToSource || i == kChargeNodeDecay)) {
            continue;
        }
        const Bsim4Branch& branch = branches[i];
        if (i == kChannel) {
            // A negative charge gives the imaginary part -omega lag, the delay of the current
            // behind its voltages.
            visit(branch.stamp, branch.from, branch.to, inPhase * branch.current,
                  -lag * branch.current);
        } else {
            visit(branch.stamp, branch.from, branch.to, branch.current, none);
        }
    }
    if (!hasCharges) return;
    for (int i = 0; i < kChargeCount; ++i) {
        if (!charged[i] || i == kChannelCharge || i == kDeficitCharge) continue;
        const Bsim4Charge& c = charges[i];
        Bsim4Flow charge = c.charge;
        Bsim4Flow current;
        if (i == kGateCharge) {
            if (relaxing) charge += intrinsicGate;
            // Gate and bulk charge together balance what drain and source supply, and only that
            // share lags; the part that the bulk balances follows at once. Without a lag inPhase
            // is 1 and this adds nothing.
            charge += (inPhase - 1) * (intrinsicGate + intrinsicBulk);
            current = outOfPhase * (intrinsicGate + intrinsicBulk);
        } else if (i == kDrainCharge) {
            if (relaxing) charge += intrinsicDrain;
            charge += (inPhase - 1) * intrinsicDrain;
            // A lagging charge has a real admittance too: j omega times -j omega lag is omega²
            // lag, which is outOfPhase.
            current = outOfPhase * intrinsicDrain;
        } else if (i == kBulkCharge && relaxing) {
            charge += intrinsicBulk;
        }
        visit(c.stamp, c.node, c.to, current, charge);
    }
}

Complex Bsim4Instance::AcCurrent(const Circuit& circuit, int terminal) const {
    const auto at = [&](Bsim4Node node) { return TerminalAt(*this, node); };
    Complex into = 0;
    VisitAcFlows(circuit, [&](const NonlinearStamp<4>& stamp, Bsim4Node from, Bsim4Node to,
                              const Bsim4Flow& current, const Bsim4Flow& charge) {
        const Complex flow = stamp.AcCurrent(circuit, current, charge, m);
        if (at(from) == terminal) into += flow;
        if (at(to) == terminal) into -= flow;
    });
    for (const Bsim4Resistor& resistor : resistors) {
        // No polarity is needed, as it would multiply both voltage and current and cancel.
        const Complex current =
            m * resistor.conductance * circuit.AcVoltage(nodes[resistor.a], nodes[resistor.b]);
        if (at(resistor.a) == terminal) into += current;
        if (at(resistor.b) == terminal) into -= current;
    }
    return into;
}

}  // namespace vorna::VORNA_SOLVER::bsim
