// The analog kinds: the operational amplifier, the transconductance amplifier (also multiplier and
// divider) and the voltage-controlled clamp.
#include <cmath>

#include "engine/devices/basic/special/load_pass.h"

namespace vorna::VORNA_SOLVER::special {
namespace {

/// Keeps a Newton step of the OTA's input within the steep part of its tanh. Returns whether it
/// limited the step.
bool LimitOtaInputStep(Real& vd, Real previous, Real slopeFactor) {
    const Real change = slopeFactor * (vd - previous);
    if (std::abs(change) <= 0.5) return false;
    Real step = 0.1 / slopeFactor;
    if (std::abs(change) > std::numbers::e_v<Real>) step *= std::log(std::abs(change));
    vd = previous + std::copysign(step, change);
    return true;
}

/// The OTA's two input voltages for this load.
std::pair<Real, Real> OtaInputs(LoadPass& pass) {
    const Circuit& circuit = pass.circuit;
    const SpecialInstance& a = pass.a;
    switch (circuit.init) {
        case Init::SmallSignal: return {pass.State0(kOtaInput), pass.State0(kOtaMultiplier)};
        case Init::Transient: return {pass.State1(kOtaInput), pass.State1(kOtaMultiplier)};
        case Init::Junction: return {0, 0};
        case Init::Predict:
            return {PredictState(circuit, a.stateBase + kOtaInput),
                    PredictState(circuit, a.stateBase + kOtaMultiplier)};
        default: break;
    }
    Real vd = pass.V(2) - pass.V(1);
    const Real vm = pass.V(3) - pass.V(4);
    const bool tanh = !a.linear && !a.table.given;
    if (tanh && circuit.init == Init::Fix &&
        LimitOtaInputStep(vd, pass.State0(kOtaInput), a.slopeFactor)) {
        pass.Fail();
    }
    return {vd, vm};
}

Real SechSquared(Real x) {
    const Real sech = 1 / std::cosh(x);
    return sech * sech;
}

}  // namespace

/// x7 follows the inputs of the previous iterate through a tanh; the output capacitance carries
/// the single pole.
void LoadAmp(LoadPass& pass) {
    const SpecialInstance& a = pass.a;
    pass.x7 = (std::tanh((pass.V(2) - pass.V(1) + a.ref) * a.slopeFactor) + 1) / 2;
    pass.x6 = 0;
}

void LoadOta(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    Circuit& circuit = pass.circuit;
    a.gmuxStamped = a.gmInput = a.gmMultiplier = 0;
    const auto [vd, vm] = OtaInputs(pass);
    pass.State0(kOtaInput) = vd;
    pass.State0(kOtaMultiplier) = vm;
    const Real in = vd + a.ref;

    if (pass.FirstIteration() && a.bound.powerup) {
        a.powered = a.bound.powerup->Evaluate(circuit) > 0.5;
    }

    const bool multiplies = a.Pin(3) != a.Pin(4);
    const bool divides = a.reciprocal != 0;
    Real m = 1;
    if (multiplies) {
        m = vm;
        if (divides) {
            const Real divisor = std::abs(vm) < 0.001 ? (vm < 0 ? -0.001 : 0.001) : vm;
            m = a.reciprocal / divisor;
        }
    }
    if (circuit.init == Init::Junction) m = 1;
    if (a.gmux != 0) {
        // The multiplier input becomes a switch from the output to pin 8.
        m = m < 0.5 ? 0 : 1;
        if (m == 1 && a.Connected(7)) {
            a.out7.Add(a.gmux);
            a.gmuxStamped = a.gmux;
        }
    }
    // The divider's output falls as the square of the multiplier input rises.
    const Real dividerFactor = divides && multiplies ? -m * m / a.reciprocal : 1;

    Real newtonConstant = 0;
    if (!pass.HeldAtIc()) {
        if (a.linear) {
            pass.x7 = (m * in * a.slopeFactor + 1) / 2;
            a.gmInput = m * a.g;
            a.gmMultiplier = divides && multiplies ? -m * a.g * m * in / a.reciprocal : in * a.g;
        } else if (a.table.given) {
            const Table::Sample y = LookUpTable(a.table, in);
            pass.x7 = y.value * m;
            a.gmInput = m * y.slope;
            a.gmMultiplier = divides && multiplies ? -y.value * m * m / a.reciprocal : y.value;
        } else {
            const Real arg = m * a.slopeFactor * in;
            pass.x7 = (std::tanh(arg) + 1) / 2;
            const Real sigma = SechSquared(arg);
            a.gmInput = sigma * m * a.slopeFactor * a.halfRange;
            a.gmMultiplier = sigma * in * a.slopeFactor * a.halfRange * dividerFactor;
        }
        // As a switch the multiplier input only opens and closes the output; it has no slope.
        if (a.gmux != 0) a.gmMultiplier = 0;
        newtonConstant = -a.gmInput * vd - a.gmMultiplier * vm;
    } else {
        pass.x7 = a.ic;
    }

    if (!a.powered) {
        pass.x7 = a.table.given ? 0 : 0.5;
        a.gmInput = a.gmMultiplier = 0;
    } else if (!pass.HeldAtIc()) {
        newtonConstant += a.ioffset;
        a.gmInputStamp.Add(a.gmInput);
        if (multiplies) a.gmMultiplierStamp.Add(a.gmMultiplier);
        pass.Inject(7, newtonConstant);
    }
    pass.x6 = 0;
}

void LoadVaristor(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    const Real vd = pass.V(2) - pass.V(1);
    const Real vo = pass.Above8(7);
    Real limit = 0, slope = 0;
    if (!a.table.given) {
        const Real dv = vd - a.ref;
        const Real sign = dv > 0 ? 1 : dv < 0 ? -1 : 0;
        if (a.reciprocal == 0) {
            limit = a.g * std::abs(dv);
            slope = a.g * sign;
        } else {
            limit = a.g * a.reciprocal / std::abs(dv);
            slope = -a.g * a.reciprocal * sign / (dv * dv);
        }
        if (a.vt != 0 && std::abs(vd) < a.vt) limit = slope = 0;
    } else {
        const Table::Sample sample = LookUpTable(a.table, vd);
        limit = sample.value;
        slope = sample.slope;
    }
    Real gm = 0;
    if (slope != 0) {
        if (vo > limit) gm = slope * a.gclamp;
        if (vo < -limit) gm = -slope * a.gclamp;
    }
    if (gm != 0) {
        a.gmInputStamp.Add(gm);
        pass.Inject(7, -gm * vd);
    }
    a.gmInput = gm;
    // The clamp levels follow the input.
    a.vhigh.value = limit;
    a.vlow.value = -limit;
    pass.x7 = pass.x6 = 0;
}

}  // namespace vorna::VORNA_SOLVER::special
