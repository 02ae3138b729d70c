/// Numerical integration for devices. A charge (or flux) takes two entries of the state vectors:
/// `slot` holds the charge and `slot + 1` its current.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/circuit/circuit.h"
#include "engine/core/device/stamps.h"

namespace vorna::VORNA_SOLVER {

/// Derives the current of the charge in `state0[slot]`, stores it and returns it.
inline Real IntegrateChargeState(Circuit& circuit, int slot) {
    const Integrator& rule = circuit.integrator;
    const Real last = circuit.state1[slot];
    return circuit.state0[slot + 1] = rule.ag0 * (circuit.state0[slot] - last) +
                                      rule.olderCharge * (circuit.state2[slot] - last) -
                                      rule.lastCurrent * circuit.state1[slot + 1];
}

/// As `IntegrateChargeState`; returns the companion of a charge in proportion to its voltage.
inline Companion IntegrateCharge(Circuit& circuit, int slot, Real capacitance) {
    const Real ag0 = circuit.integrator.ag0;
    return {ag0 * capacitance, IntegrateChargeState(circuit, slot) - ag0 * circuit.state0[slot]};
}

/// What the past alone contributes: a charge q now would carry this current plus `ag0` times q.
inline Real HistoryCurrent(const Circuit& circuit, int slot) {
    const Integrator& rule = circuit.integrator;
    const Real last = circuit.state1[slot];
    return rule.olderCharge * (circuit.state2[slot] - last) - rule.ag0 * last -
           rule.lastCurrent * circuit.state1[slot + 1];
}

/// Stores a charge and returns its current, in any mode: the current is zero outside a transient,
/// and the first load of a transient also starts the charge's history.
inline Real ChargeCurrent(Circuit& circuit, int slot, Real charge) {
    circuit.state0[slot] = charge;
    if (circuit.init == Init::Transient) {
        circuit.state1[slot] = circuit.state2[slot] = charge;
        circuit.state1[slot + 1] = 0;
    }
    return IntegrateChargeState(circuit, slot);
}

/// The whole load of a constant capacitance at `voltage`, in any mode.
inline Companion LoadCapacitance(Circuit& circuit, int slot, Real capacitance, Real voltage) {
    const Real conductance = circuit.integrator.ag0 * capacitance;
    const Real current = ChargeCurrent(circuit, slot, capacitance * voltage);
    return {conductance, current - conductance * voltage};
}

/// The state extrapolated from the last two accepted points to the present time.
inline Real PredictState(const Circuit& circuit, int slot) {
    const Real ratio = circuit.integrator.predictionRatio;
    return circuit.state1[slot] + ratio * (circuit.state1[slot] - circuit.state2[slot]);
}

/// The state on the parabola through the last three accepted points, at the present time. Where
/// the states bend smoothly, it is nearer than the straight line of `PredictState`.
inline Real PredictCurvedState(const Circuit& circuit, int slot) {
    const std::array<Real, 3>& weights = circuit.integrator.predictionWeights;
    return weights[0] * circuit.state1[slot] + weights[1] * circuit.state2[slot] +
           weights[2] * circuit.state3[slot];
}

/// Whether the charge has run out while its current lives on: the current turned over at each of
/// the last two points, by more than its tolerance at the least of them, and the charge left at
/// this point and the last could carry less than the share `reltol` of that over the step. The
/// trapezoidal rule carries a current on from point to point, and where its charge runs out
/// within a step, the current at the end of that step is left over and turns over at each point
/// after it.
inline bool CurrentOutlivesCharge(const Circuit& circuit, int slot) {
    const TaskOptions& options = circuit.options;
    const Real i0 = circuit.state0[slot + 1];
    const Real i1 = circuit.state1[slot + 1];
    if (!(i0 * i1 < 0)) return false;
    const Real i2 = circuit.state2[slot + 1];
    if (!(i1 * i2 < 0)) return false;
    const Real least = std::min({std::abs(i0), std::abs(i1), std::abs(i2)});
    const Real most = std::max({std::abs(i0), std::abs(i1), std::abs(i2)});
    if (least <= options.abstol + options.reltol * most) return false;
    const Real left = std::max(std::abs(circuit.state0[slot]), std::abs(circuit.state1[slot]));
    return left <= options.reltol * least * circuit.delta;
}

/// Whether the charge left at the end of the step could carry less than the share `reltol` of its
/// current over the step.
inline bool ChargeIsSpent(const Circuit& circuit, int slot) {
    return std::abs(circuit.state0[slot]) <=
           circuit.options.reltol * std::abs(circuit.state0[slot + 1]) * circuit.delta;
}

/// Whether the charge ran out within the step while its current lives on: the charge is spent at
/// the end of the step but was not at its start, and the current at the end is more than its
/// tolerance. A junction whose stored charge is spent carries no current; the trapezoidal rule
/// carries the current at the end of the step on past it, even through zero, and the current left
/// over turns over at each point after.
inline bool ChargeRunsOutWithinStep(const Circuit& circuit, int slot) {
    const TaskOptions& options = circuit.options;
    const Real i0 = std::abs(circuit.state0[slot + 1]);
    return i0 > options.abstol + options.reltol * std::abs(circuit.state1[slot + 1]) &&
           ChargeIsSpent(circuit, slot) &&
           std::abs(circuit.state1[slot]) > options.reltol * i0 * circuit.delta;
}

/// Lowers `step` to what keeps the charge's local error within tolerance, but not below `floor`.
/// The tolerance is the larger of one on the current and one on the charge. `rounding` is how far
/// the rounding of the equations can move the charge at each point. Where the share of the divided
/// difference that it can make fails the tolerance by itself, no shorter step would mend it, since
/// that share only grows as the step shrinks: the error is then what the rounding cannot make.
[[gnu::always_inline]] inline void TruncationError(const Circuit& circuit, int slot, Real& step,
                                                   Real floor = 0, Real rounding = 0) {
    const TaskOptions& options = circuit.options;
    const Integrator& rule = circuit.integrator;
    const Real q0 = circuit.state0[slot];
    const Real q1 = circuit.state1[slot];
    const Real q2 = circuit.state2[slot];
    const Real difference = rule.errorWeights[0] * (q0 - q1) + rule.errorWeights[1] * (q1 - q2) +
                            rule.errorWeights[2] * (q2 - circuit.state3[slot]);
    Real error = std::max(std::abs(difference), options.abstol);
    const bool firstOrder = rule.order == 1;
    const auto allowedFor = [&](Real tolerance, Real of) {
        return firstOrder ? tolerance / of : std::sqrt(tolerance / of);
    };
    const Real errorAtStep = error * (firstOrder ? step : step * step);
    if (errorAtStep <= options.trtol * options.abstol) return;

    const Real charge = std::max(std::max(std::abs(q0), std::abs(q1)), options.chgtol);
    const Real chargeTolerance = options.trtol * options.reltol * charge;
    if (errorAtStep * circuit.delta <= chargeTolerance) return;

    const Real current =
        std::max(std::abs(circuit.state0[slot + 1]), std::abs(circuit.state1[slot + 1]));
    const Real tolerance = std::max(options.trtol * (options.abstol + options.reltol * current),
                                    chargeTolerance / circuit.delta);
    if (rounding > 0) {
        const auto [w0, w1, w2] = rule.errorWeights;
        const Real roundingShare =
            rounding * (std::abs(w0) + std::abs(w1 - w0) + std::abs(w2 - w1) + std::abs(w2));
        if (allowedFor(tolerance, roundingShare) < circuit.delta) {
            error = std::max(std::abs(difference) - roundingShare, options.abstol);
        }
    }
    const Real limit = std::max(allowedFor(tolerance, error), floor);
    if (limit >= step) return;
    step = limit;
    circuit.truncationLimit = {.state = slot, .step = limit};
}

}  // namespace vorna::VORNA_SOLVER
