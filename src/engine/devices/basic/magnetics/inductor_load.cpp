#include "engine/devices/basic/magnetics/inductor_load.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// The source resistance through which an `.ic` card drives its current into a branch.
constexpr Real kForcingResistance = 1e5;
/// The share of the current by which a core's curve may leave its tangent within one step.
constexpr Real kLargestBend = 0.05;

bool StartsFromIc(const Circuit& circuit) {
    return circuit.uic && circuit.AtInitialConditionPoint();
}

bool IsForced(const Circuit& circuit, const Inductor& inductor) {
    return inductor.forcedCurrent.given && circuit.IsDc();
}

/// The current with which a branchless inductor enters the transient.
Real StartingCurrent(const Circuit& circuit, const Inductor& inductor) {
    if (circuit.uic) return inductor.ic;
    return inductor.forcedCurrent.Or(circuit.Voltage(inductor.Terminals()) /
                                     inductor.seriesResistance);
}

Companion LoadBranchless(Circuit& circuit, const Inductor& inductor) {
    const int flux = inductor.stateBase + InductorState::kFlux;
    const Real inductance = inductor.presentInductance;
    if (circuit.init == Init::Transient) {
        ChargeCurrent(circuit, flux, inductance * StartingCurrent(circuit, inductor));
    }

    const Real conductance = 1 / (circuit.integrator.ag0 * inductance + inductor.seriesResistance);
    Companion winding{conductance, -conductance * HistoryCurrent(circuit, flux)};
    if (circuit.IsDc() && StartsFromIc(circuit)) {
        winding = {0, inductor.ic};
    } else if (IsForced(circuit, inductor)) {
        winding = {0, inductor.forcedCurrent};
    }

    circuit.state0[flux] = inductance * winding.CurrentAt(circuit.Voltage(inductor.Terminals()));
    IntegrateChargeState(circuit, flux);
    return winding;
}

/// The branch current at which the flux is linearised.
Real LinearisationCurrent(const Circuit& circuit, const Inductor& inductor) {
    if (StartsFromIc(circuit)) return inductor.ic;
    if (circuit.init == Init::Predict && inductor.IsNonlinear()) {
        return PredictState(circuit, inductor.stateBase + InductorState::kCurrent);
    }
    return circuit.rhsOld[inductor.branch];
}

/// The flux of the inductor's own current.
FluxLinkage OwnFlux(const Circuit& circuit, Inductor& inductor, Real current) {
    if (!inductor.IsNonlinear()) {
        return {inductor.presentInductance * current, inductor.presentInductance};
    }
    if (!circuit.NeedsCharges()) return {0, inductor.presentInductance};

    const FluxLinkage unit = inductor.core ? inductor.core->Evaluate(current)
                                           : FluxLinkage{inductor.flux->Linearise(circuit, current),
                                                         inductor.flux->SlopeOverX()};
    return {unit.value / inductor.m, unit.inductance / inductor.m};
}

/// Stamps V = Rs i + d(flux)/dt, linearised in this winding's current and in those coupled to it.
void LoadBranch(Circuit& circuit, Inductor& inductor) {
    const Real ag0 = circuit.integrator.ag0;
    const Real current = LinearisationCurrent(circuit, inductor);
    const FluxLinkage own = OwnFlux(circuit, inductor, current);
    inductor.presentInductance = own.inductance;
    if (inductor.IsNonlinear()) {
        ChargeCurrent(circuit, inductor.stateBase + InductorState::kCurrent, current);
    }

    Real mutualFlux = 0;
    for (const auto& [other, coefficient, element] : inductor.couplings) {
        const Real mutual = inductor.MutualInductance(*other, coefficient);
        mutualFlux += mutual * LinearisationCurrent(circuit, *other);
        element->real -= ag0 * mutual;
    }
    const Real voltage =
        ChargeCurrent(circuit, inductor.stateBase + InductorState::kFlux, own.value + mutualFlux);

    const Real forcing = IsForced(circuit, inductor) ? kForcingResistance : 0;
    inductor.branchStamp.Add(inductor.seriesResistance + ag0 * own.inductance + forcing);
    circuit.rhs[inductor.branch] +=
        voltage - ag0 * (own.inductance * current + mutualFlux) - forcing * inductor.forcedCurrent;
}

Companion LoadShunt(Circuit& circuit, const Inductor& inductor) {
    Companion shunt{inductor.parallelConductance, 0};
    if (inductor.cpar == 0) return shunt;
    const Real voltage =
        circuit.AtInitialConditionPoint() ? 0 : circuit.Voltage(inductor.Terminals());
    return shunt += LoadCapacitance(circuit, inductor.stateBase + InductorState::kShuntCharge,
                                    inductor.cpar * inductor.m, voltage);
}

/// A step that runs through the knee of a core can look smooth to the truncation error, yet leave
/// the current far beyond its true value. So the step must stay near the tangent at its end.
Real StepThroughKnee(const Circuit& circuit, const Inductor& inductor) {
    const int flux = inductor.stateBase + InductorState::kFlux;
    const int current = inductor.stateBase + InductorState::kCurrent;
    const Real now = circuit.state0[current];
    const Real before = circuit.state1[current];
    const Real onTangent =
        (circuit.state0[flux] - circuit.state1[flux]) / inductor.presentInductance;
    const Real bend = std::abs(onTangent - (now - before));
    const Real allowed =
        kLargestBend * std::max(std::abs(now), std::abs(before)) + circuit.options.abstol;
    return bend > 0 ? circuit.delta * std::max<Real>(std::sqrt(allowed / bend), 0.25) : kInfinity;
}

/// How far the rounding of the equations can move the flux, where the truncation tests weigh it.
/// An inductor that ties a group of nodes to the rest of the circuit, as a line inductor does a
/// floating bridge, holds their common voltage by a conductance that vanishes with the step, and
/// rounding moves that voltage, and with it the current, the more the shorter the step: were it
/// read as truncation error, each shorter step would find more of it.
Real FluxRounding(const Circuit& circuit, const Inductor& inductor) {
    const std::span<const Real> shift = circuit.roundingShift;
    if (shift.empty()) return 0;
    if (inductor.isBranchless) {
        const auto [positive, negative] = inductor.Terminals();
        return std::abs(inductor.presentInductance * inductor.winding.conductance *
                        (shift[positive] - shift[negative]));
    }
    Real rounding = std::abs(inductor.presentInductance * shift[inductor.branch]);
    for (const auto& [other, coefficient, element] : inductor.couplings) {
        rounding += std::abs(inductor.MutualInductance(*other, coefficient) * shift[other->branch]);
    }
    return rounding;
}

}  // namespace

void LoadInductor(Circuit& circuit, Inductor& inductor) {
    if (inductor.isBranchless) {
        inductor.winding = LoadBranchless(circuit, inductor);
    } else {
        LoadBranch(circuit, inductor);
    }
    if (!inductor.terminalStamp) return;
    inductor.shunt = LoadShunt(circuit, inductor);
    inductor.terminalStamp->Load(circuit, Companion(inductor.winding) += inductor.shunt);
}

void TruncateInductor(const Circuit& circuit, const Inductor& inductor, Real& step) {
    const int base = inductor.stateBase;
    TruncationError(circuit, base + InductorState::kFlux, step, 0, FluxRounding(circuit, inductor));
    if (inductor.cpar != 0) TruncationError(circuit, base + InductorState::kShuntCharge, step);
    // In saturation an error that is small in the flux is large in the current.
    if (inductor.IsNonlinear()) TruncationError(circuit, base + InductorState::kCurrent, step);
    if (inductor.core) circuit.LimitStep(step, StepThroughKnee(circuit, inductor), inductor);
}

}  // namespace vorna::VORNA_SOLVER
