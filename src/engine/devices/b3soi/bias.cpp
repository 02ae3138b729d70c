/*
 * Chooses the voltages for one evaluation of the device and works out what follows from them.
 * MoveB3soiBias picks their source by the phase of the solution: stored states, initial
 * conditions, a prediction or the last iterate. The last two are limited against `state0`, and the
 * result is then written back there as the reference of the next step; limiting after that write
 * would compare the bias with itself. TemperatureOf and Oriented keep no state and turn a bias
 * into temperature-dependent quantities and into voltages seen from the acting source.
 */
#include "engine/devices/b3soi/bias.h"

#include <cmath>

#include "engine/core/device/integration.h"

namespace vorna::VORNA_SOLVER::b3soi {
namespace {

constexpr Real kNodeStep = 3.0;         // V
constexpr Real kBodyStep = 0.2;         // V
constexpr Real kTemperatureStep = 5.0;  // K
constexpr Real kVoltsPerKelvin = 8.617087e-5;

/// The voltages that a bias is written as, by their places in the state vectors.
struct Entry {
    Real B3soiBias::*bias;
    int state;
};
// Vbd is absent because it follows from vbs and vds; whoever writes these states must also write
// kVbd, as Predicted and Store do.
constexpr Entry kVoltages[] = {
    {&B3soiBias::vbs, kVbs},   {&B3soiBias::vgs, kVgs},
    {&B3soiBias::vds, kVds},   {&B3soiBias::ves, kVes},
    {&B3soiBias::vps, kVps},   {&B3soiBias::vges, kVges},
    {&B3soiBias::vgms, kVgms}, {&B3soiBias::temperatureRise, kTemperatureRise}};

struct NodeEntry {
    Real B3soiNodeVoltages::*voltage;
    Node B3soiNodes::*node;
    int state;
};
// The body has no entry: its step is bounded through vbs in LimitBody, by the narrower kBodyStep.
constexpr NodeEntry kNodes[] = {
    {&B3soiNodeVoltages::gatePrime, &B3soiNodes::gatePrime, kGatePrimeVoltage},
    {&B3soiNodeVoltages::drainPrime, &B3soiNodes::drainPrime, kDrainPrimeVoltage},
    {&B3soiNodeVoltages::sourcePrime, &B3soiNodes::sourcePrime, kSourcePrimeVoltage},
    {&B3soiNodeVoltages::bodyContact, &B3soiNodes::bodyContact, kBodyContactVoltage},
    {&B3soiNodeVoltages::substrate, &B3soiNodes::substrate, kSubstrateVoltage},
    {&B3soiNodeVoltages::gate, &B3soiNodes::gate, kGateVoltage},
    {&B3soiNodeVoltages::midGate, &B3soiNodes::midGate, kMidGateVoltage},
};

B3soiBias FromState(std::span<const Real> state, const B3soiInstance& fet, const Circuit& circuit) {
    B3soiBias bias;
    for (const Entry& entry : kVoltages) bias.*entry.bias = state[fet.stateSlot + entry.state];
    if (fet.vbsusr.given) bias.vbs = fet.vbsusr;
    for (const NodeEntry& entry : kNodes) {
        bias.nodes.*entry.voltage = circuit.rhsOld[fet.nodes.*entry.node];
    }
    return bias;
}

/// The voltages against source' of node voltages, in n-channel form.
void SetFromNodes(B3soiBias& bias, Real polarity) {
    // A p-channel device has polarity -1: with source' at 1.8 V and gate' at 0.6 V, vgs becomes -1
    // * (0.6 - 1.8) = 1.2 V. vbs is left to the caller.
    const B3soiNodeVoltages& n = bias.nodes;
    const auto overSource = [&](Real node) { return polarity * (node - n.sourcePrime); };
    bias.vps = overSource(n.bodyContact);
    bias.vgs = overSource(n.gatePrime);
    bias.ves = overSource(n.substrate);
    bias.vds = overSource(n.drainPrime);
    bias.vges = overSource(n.gate);
    bias.vgms = overSource(n.midGate);
}

B3soiBias AtJunctionStart(const Circuit& circuit, B3soiInstance& fet) {
    const Real polarity = fet.model->polarity;
    B3soiBias bias;
    if (fet.off) return bias;
    fet.values.phi = fet.params->doping.phi;
    bias.vbs = polarity * fet.ic.vbs;
    bias.vgs = bias.vges = bias.vgms = polarity * fet.ic.vgs;
    bias.vds = polarity * fet.ic.vds;
    bias.ves = polarity * fet.ic.ves;
    bias.vps = polarity * fet.ic.vps;
    // With `uic` in the transient's operating point, zeros are taken as the wanted start.
    // Otherwise a bias without vds, vgs and vbs is replaced, ves and vps included, by one that has
    // only its gate voltages set, 0.1 V away from vth0.
    const bool fromInitialConditions = circuit.uic && circuit.mode == Mode::TransientOp;
    if (bias.vds == 0 && bias.vgs == 0 && bias.vbs == 0 && !fromInitialConditions) {
        bias = {};
        bias.vgs = bias.vges = bias.vgms = polarity * 0.1 + fet.params->vth0;
    }
    return bias;
}

B3soiBias Predicted(Circuit& circuit, const B3soiInstance& fet) {
    const Real polarity = fet.model->polarity;
    const int slot = fet.stateSlot;
    B3soiBias bias;
    for (const Entry& entry : kVoltages) {
        // The states of the last time point become the reference that LimitBody measures from,
        // while the bias itself takes the predicted values.
        circuit.state0[slot + entry.state] = circuit.state1[slot + entry.state];
        bias.*entry.bias = PredictState(circuit, slot + entry.state);
    }
    for (const NodeEntry& entry : kNodes) {
        circuit.state0[slot + entry.state] = circuit.state1[slot + entry.state];
    }
    // LimitBody reads this one when the stored vds is negative, so it has to match the two states
    // just copied.
    circuit.state0[slot + kVbd] = circuit.state0[slot + kVbs] - circuit.state0[slot + kVds];
    B3soiNodeVoltages& n = bias.nodes;
    n.substrate = PredictState(circuit, slot + kSubstrateVoltage);
    // Node voltages are rebuilt from the substrate upwards: with polarity 1, a substrate at 0 V
    // and ves of -0.5 V put source' at 0.5 V, and vgs of 1 V then puts gate' at 1.5 V.
    n.sourcePrime = n.substrate - polarity * bias.ves;
    n.gatePrime = polarity * bias.vgs + n.sourcePrime;
    n.drainPrime = polarity * bias.vds + n.sourcePrime;
    n.bodyContact = polarity * bias.vps + n.sourcePrime;
    n.gate = polarity * bias.vges + n.sourcePrime;
    n.midGate = polarity * bias.vgms + n.sourcePrime;
    return bias;
}

B3soiBias FromIterate(const Circuit& circuit, const B3soiInstance& fet, bool& limited) {
    const Real polarity = fet.model->polarity;
    B3soiBias bias;
    for (const NodeEntry& entry : kNodes) {
        bias.nodes.*entry.voltage =
            ClampStep(circuit.rhsOld[fet.nodes.*entry.node],
                      circuit.state0[fet.stateSlot + entry.state], kNodeStep, limited);
    }
    // Made from the unclamped iterates, since LimitBody bounds it right afterwards.
    bias.vbs = polarity * (circuit.rhsOld[fet.nodes.body] - circuit.rhsOld[fet.nodes.sourcePrime]);
    SetFromNodes(bias, polarity);
    bias.temperatureRise = circuit.rhsOld[fet.nodes.temperature];
    return bias;
}

/// The body may move by little in one step, measured from the end that last acted as the source.
void LimitBody(B3soiBias& bias, std::span<const Real> stored, bool& limited) {
    // With a stored vds of -1 V the reference is the stored Vbd. If that is 0.5 V and the new bias
    // has vds = -1 and vbs = -0.1, the new Vbd of 0.9 V is cut to 0.7 V and vbs becomes 0.7 - 1 =
    // -0.3 V.
    const Real reference = stored[kVds] >= 0 ? stored[kVbs] : stored[kVbd];
    if (bias.vds >= 0) {
        bias.vbs = ClampStep(bias.vbs, reference, kBodyStep, limited);
    } else {
        bias.vbs = ClampStep(bias.Vbd(), reference, kBodyStep, limited) + bias.vds;
    }
    bias.temperatureRise =
        ClampStep(bias.temperatureRise, stored[kTemperatureRise], kTemperatureStep, limited);
}

void Store(Circuit& circuit, const B3soiInstance& fet, const B3soiBias& bias) {
    const int slot = fet.stateSlot;
    for (const Entry& entry : kVoltages) circuit.state0[slot + entry.state] = bias.*entry.bias;
    circuit.state0[slot + kVbd] = bias.Vbd();
    for (const NodeEntry& entry : kNodes) {
        circuit.state0[slot + entry.state] = bias.nodes.*entry.voltage;
    }
}

/// The model's exponential, which grows only linearly beyond ±100, with its slope.
Thermal ClampedExp(const Thermal& x) {
    constexpr Real kLimit = 100;
    constexpr Real kLargest = 2.688117142e43;
    constexpr Real kSmallest = 3.720075976e-44;
    // kLargest is e^100, so the two pieces meet at 100; at 101 the value is 2 e^100 and the slope
    // stays e^100. Below -100 the result is constant, with slope 0.
    if (x > kLimit) return x.Chain((x.value + 1 - kLimit) * kLargest, kLargest);
    if (x < -kLimit) return x.Chain(kSmallest, 0);
    return exp(x);
}

}  // namespace

Real ClampStep(Real proposed, Real old, Real maxStep, bool& limited) {
    // A proposal that is not a number counts as 0 and is still clamped: from an old value of 5 V
    // with a step of 3 V it gives 2 V. When the old value is not a number there is nothing to
    // measure from, and 0 is returned.
    if (std::isnan(proposed) || std::isnan(old)) {
        limited = true;
        proposed = 0;
        if (std::isnan(old)) return 0;
    }
    if (std::abs(proposed - old) <= maxStep) return proposed;
    limited = true;
    return proposed > old ? old + maxStep : old - maxStep;
}

B3soiBias MoveB3soiBias(Circuit& circuit, B3soiInstance& fet, bool& limited) {
    B3soiBias bias;
    switch (circuit.init) {
        case Init::SmallSignal: bias = FromState(circuit.state0, fet, circuit); break;
        case Init::Transient: bias = FromState(circuit.state1, fet, circuit); break;
        case Init::Junction: bias = AtJunctionStart(circuit, fet); break;
        case Init::Predict:
            bias = Predicted(circuit, fet);
            // A heated device steps on from the surface potential of its last temperature.
            if (fet.IsSelfHeating()) {
                fet.values.phi = 2 * fet.values.vtm * std::log(fet.params->nch / fet.values.ni);
            }
            LimitBody(bias, circuit.state0.subspan(fet.stateSlot), limited);
            break;
        case Init::Fix:
            if (fet.off) break;
            [[fallthrough]];
        case Init::Float:
            bias = FromIterate(circuit, fet, limited);
            LimitBody(bias, circuit.state0.subspan(fet.stateSlot), limited);
            break;
    }
    Store(circuit, fet, bias);
    return bias;
}

DeviceTemperature TemperatureOf(const B3soiSizeParams& p, Real circuitTemperature, Real rise,
                                bool selfHeating, Real phi) {
    DeviceTemperature t;
    if (!selfHeating) {
        t.temperature = circuitTemperature;
        t.ratioLessOne = p.temperatureRise;
        t.vtm = p.vtm;
        t.ni = p.ni;
        t.builtInPotential = p.doping.builtInPotential;
        t.vfbBody = p.vfbSubstrate;
        t.depletionWidth = p.doping.depletionWidth;
        t.bipolarDensity = p.isbjt.value;
        t.diffusionDensity = p.isdif.value;
        t.recombinationDensity = p.isrec.value;
        t.tunnellingDensity = p.istun.value;
        t.highInjection = p.ahli.value;
        t.u0 = p.u0temp;
        t.vsat = p.vsattemp;
        t.rds0 = p.rds0;
        t.ua = p.ua.value;
        t.ub = p.ub.value;
        t.uc = p.uc.value;
        return t;
    }
    t.temperature = circuitTemperature + rise;
    // Seeds a slope of 1, so that what is computed from it below carries its own slope by
    // temperature.
    const Thermal temperature = Thermal::Variable(t.temperature, 0);
    const Thermal ratioLessOne = temperature / p.tnom - 1;
    t.ratioLessOne = ratioLessOne;
    t.vtm = kVoltsPerKelvin * temperature;
    // At 300 K this is 1.16 - 63.18 / 1408 = 1.115, the gap that `byGap` uses as a constant.
    const Thermal bandGap = 1.16 - 7.02e-4 * temperature * temperature / (temperature + 1108);
    t.ni = 2788434.68 * temperature * sqrt(temperature) * exp(21.5565981 - bandGap / (2 * t.vtm));
    t.builtInPotential = t.vtm * log(1e20 * p.nch / (t.ni * t.ni));
    // The sign of nsub chooses the form, and the minus sign in the second keeps the logarithm's
    // argument positive for a negative nsub.
    t.vfbBody = p.nsub > 0 ? -t.vtm * std::log(p.nch / p.nsub)
                           : -t.vtm * log(-p.nch * p.nsub / (t.ni * t.ni));
    t.depletionWidth = std::sqrt(2.07188e-10 / (p.nch * 1.60219e-13)) * std::sqrt(phi);

    // At tnom the ratio is 0, the exponentials are 1 and the densities equal their AtTnom values.
    const Thermal byGap = 1.115 / t.vtm * ratioLessOne;
    t.bipolarDensity = p.isbjtAtTnom * ClampedExp(byGap * p.xbjt / p.ndiode);
    t.diffusionDensity = p.isdifAtTnom * ClampedExp(byGap * p.xdif / p.ndiode);
    t.recombinationDensity = p.isrecAtTnom * ClampedExp(byGap * p.xrec / p.nrecf0);
    t.highInjection = p.ahliAtTnom * ClampedExp(byGap * p.xbjt / p.ndiode);
    t.tunnellingDensity = p.istunAtTnom * ClampedExp(ratioLessOne * p.xtun);
    t.u0 = p.u0 * pow(ratioLessOne + 1, *p.ute);
    t.vsat = p.vsat - p.at * ratioLessOne;
    t.rds0 = (p.rdsw + p.prt * ratioLessOne) / p.widthFactor;
    t.ua = p.uaAtTnom + p.ua1 * ratioLessOne;
    t.ub = p.ubAtTnom + p.ub1 * ratioLessOne;
    t.uc = p.ucAtTnom + p.uc1 * ratioLessOne;
    return t;
}

// When reversed, vds = -1, vgs = 0.5 and vbs = -0.2 become 1, 1.5 and 0.8, with the diode widths
// exchanged. Both lists are positional and must follow the field order of OrientedBias.
OrientedBias Oriented(const B3soiBias& bias, const B3soiSizeParams& p) {
    if (!bias.IsReversed()) {
        return {bias.vds,           bias.vgs,          bias.vbs,
                bias.Vbd(),         bias.ves,          bias.vps,
                p.sourceDiodeWidth, p.drainDiodeWidth, p.sourceDiodeWidthCV,
                p.drainDiodeWidthCV};
    }
    return {-bias.vds,           bias.vgs - bias.vds, bias.Vbd(),        bias.vbs,
            bias.ves - bias.vds, bias.vps - bias.vds, p.drainDiodeWidth, p.sourceDiodeWidth,
            p.drainDiodeWidthCV, p.sourceDiodeWidthCV};
}

}  // namespace vorna::VORNA_SOLVER::b3soi
