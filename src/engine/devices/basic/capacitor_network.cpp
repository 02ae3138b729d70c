/*
 * Folds a lossy capacitor into one linearised branch, so that its parasitics add no nodes to the
 * circuit. Load adds up the parallel parts and the series chain, and the chain solver leaves its
 * charge, flux, current and inner voltage behind. The step control, the small-signal admittance
 * and the power and energy sums work from those values, so a load has to come first.
 */
#include "engine/devices/basic/capacitor_network.h"

#include "base/numeric.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr int kMostInnerIterations = 20;
constexpr Real kInnerTolerance = 1e-12;

}  // namespace

Companion CapacitorNetwork::Load(Circuit& circuit, Real voltage) {
    Companion total{parallelConductance + leakage, 0};
    total += LoadChain(circuit, voltage);
    if (parallelCapacitance != 0) {
        total += LoadCapacitance(circuit, stateBase + kShuntCharge, parallelCapacitance, voltage);
    }
    return total;
}

/// Over one time step the resistance and the shunted inductance drop `impedance` * i + `offset`.
/// What they leave of the terminal voltage lies across the capacitance, whose charge gives i.
Companion CapacitorNetwork::LoadChain(Circuit& circuit, Real voltage) {
    const int charge = stateBase + kCharge;
    const int flux = stateBase + kFlux;
    const Real ag0 = circuit.integrator.ag0;
    // Outside a transient, and on its first load, the whole terminal voltage is taken to lie
    // across the capacitance and the flux to be zero.
    if (!circuit.IsTransient() || circuit.init == Init::Transient) {
        innerVoltage = voltage;
        ChargeCurrent(circuit, charge, ChargeAt(voltage));
        ChargeCurrent(circuit, flux, 0);
    }

    // The shunt diverts current, so the inductor voltage u obeys u = ag0 L (i - G u) + history.
    // Solving for u scales both the reactance and the history by this factor.
    const Real shunting = 1 / (1 + ag0 * seriesInductance * inductorShunt);
    const Real reactance = ag0 * seriesInductance * shunting;
    const Real impedance = seriesResistance + reactance;
    const Real offset = HistoryCurrent(circuit, flux) * shunting;
    const Real history = HistoryCurrent(circuit, charge);

    // Newton's method on the inner voltage; one pass is exact unless the capacitance varies.
    Companion chain;
    Real current = 0;
    for (int pass = 0; pass < kMostInnerIterations; ++pass) {
        const Real guess = IsNonlinear() ? innerVoltage : 0;
        const Real conductance = ag0 * CapacitanceAt(guess);
        // Linearised at the guess, i = conductance * (inner - guess) + ag0 * charge + history,
        // where inner = voltage - impedance * i - offset. Collecting i gives the division: a
        // conductance of 1 behind an impedance of 1 divides by 2, leaving 0.5.
        const Real fixed = history + ag0 * ChargeAt(guess) - conductance * (guess + offset);
        const Real division = 1 + conductance * impedance;
        chain = {conductance / division, fixed / division};
        current = chain.CurrentAt(voltage);
        innerVoltage = voltage - impedance * current - offset;
        if (!IsNonlinear()) break;
        if (std::abs(innerVoltage - guess) <= kInnerTolerance * (1 + std::abs(guess))) break;
    }

    const Real inductorVoltage = reactance * current + offset;
    // Each quantity is followed by its rate of change, so the + 1 relies on the order of the State
    // enum.
    circuit.state0[charge] = ChargeAt(innerVoltage);
    circuit.state0[charge + 1] = current;
    circuit.state0[flux] = seriesInductance * (current - inductorShunt * inductorVoltage);
    circuit.state0[flux + 1] = inductorVoltage;
    return chain;
}

void CapacitorNetwork::Truncate(const Circuit& circuit, Real& step) const {
    TruncationError(circuit, stateBase + kCharge, step);
    if (parallelCapacitance != 0) TruncationError(circuit, stateBase + kShuntCharge, step);
    if (seriesInductance != 0) {
        // The absolute value keeps the root real if one element is negative. 1e-9 H with 1e-9 F
        // gives a period of about 6.3e-9 s.
        const Real resonancePeriod = kTwoPi * std::sqrt(std::abs(seriesInductance * capacitance));
        TruncationError(circuit, stateBase + kFlux, step, resonancePeriod / 100);
    }
}

Complex CapacitorNetwork::Admittance(Real omega) const {
    const Complex s(0, omega);
    const Complex inductor = s * seriesInductance;
    const Complex series = seriesResistance + inductor / (Real{1} + inductor * inductorShunt);
    const Complex capacitor = s * CapacitanceAt(innerVoltage);
    // In this form a zero frequency or capacitance yields zero rather than a division by zero.
    return capacitor / (Real{1} + capacitor * series) + s * parallelCapacitance +
           parallelConductance;
}

Real CapacitorNetwork::Dissipation(const Circuit& circuit, Real voltage) const {
    return seriesResistance * Square(circuit.state0[stateBase + kChainCurrent]) +
           parallelConductance * Square(voltage);
}

Real CapacitorNetwork::Energy(const Circuit& circuit, Real voltage) const {
    if (capacitance == 0) return 0;
    return (parallelCapacitance * Square(voltage) +
            seriesInductance * Square(circuit.state0[stateBase + kChainCurrent]) +
            Square(circuit.state0[stateBase + kCharge]) / capacitance) /
           2;
}

}  // namespace vorna::VORNA_SOLVER
