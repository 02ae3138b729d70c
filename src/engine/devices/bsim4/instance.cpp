#include "engine/devices/bsim4/instance.h"

namespace vorna::VORNA_SOLVER::bsim {

Real ExtraVoltage(Bsim4Node extra, const Bsim4Voltages& v) {
    switch (extra) {
        case kGate: return v.vges;
        case kMidgate: return v.vgms;
        case kDrainBody: return v.vdbs;
        case kSourceBody: return v.vsbs;
        case kSource: return v.vses;
        case kDrain: return v.vdes;
        default: return 0;
    }
}

Bsim4Voltages Bsim4Instance::VoltagesIn(const std::vector<Real>& solution) const {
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
            .vdes = over(kDrain)};
}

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
    static constexpr Bsim4Node kTerminalOf[] = {kDrain, kGate, kSource, kBulk,
                                                kDrain, kGate, kGate,   kSource,
                                                kBulk,  kBulk, kBulk,   kBsim4NodeCount};
    if (node < kDrainPrime) return node;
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
        const Real current = branch.current.value + branch.Change(voltages, now);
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
        const Real current =
            resistor.conductance * polarity * circuit.Voltage(nodes[resistor.a], nodes[resistor.b]);
        if (at(resistor.a) == terminal) into += current;
        if (at(resistor.b) == terminal) into -= current;
    }
    return m * polarity * into;
}

Complex Bsim4Instance::AcCurrent(const Circuit& circuit, int terminal) const {
    const auto at = [&](Bsim4Node node) { return TerminalAt(*this, node); };
    Complex into = 0;
    const Bsim4Flow none;
    for (int i = 0; i < kBranchCount; ++i) {
        if (!present[i]) continue;
        const Bsim4Branch& branch = branches[i];
        const Complex current = branch.stamp.AcCurrent(circuit, branch.current, none, m);
        if (at(branch.from) == terminal) into += current;
        if (at(branch.to) == terminal) into -= current;
    }
    if (hasCharges) {
        for (int i = 0; i < kChargeCount; ++i) {
            if (!charged[i]) continue;
            const Bsim4Charge& charge = charges[i];
            const Complex current = charge.stamp.AcCurrent(circuit, none, charge.charge, m);
            if (at(charge.node) == terminal) into += current;
            if (at(charge.to) == terminal) into -= current;
        }
    }
    for (const Bsim4Resistor& resistor : resistors) {
        const Complex current =
            m * resistor.conductance * circuit.AcVoltage(nodes[resistor.a], nodes[resistor.b]);
        if (at(resistor.a) == terminal) into += current;
        if (at(resistor.b) == terminal) into -= current;
    }
    return into;
}

}  // namespace vorna::VORNA_SOLVER::bsim
