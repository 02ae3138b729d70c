/*
 * Evaluates the transistor as branches between its inner nodes, each with a current and a charge
 * that carry their slopes by one or two control voltages. Setup fixes the nodes and control pairs,
 * and ScaleToTemperature prepares the equations. In a load, ChooseBias picks the voltages,
 * Evaluate writes them to state0 and fills the branches, and Stamp enters these in the matrix. The
 * convergence test, the AC load and the terminal currents reuse the filled branches, which are
 * valid only together with the bias in state0.
 */
#include "engine/devices/semiconductor/bipolar/bipolar_instance.h"

#include <numeric>

#include "engine/devices/semiconductor/shared/iteration.h"
#include "engine/devices/semiconductor/shared/limiters.h"

namespace vorna::VORNA_SOLVER {
namespace {

using Value = GummelPoon::Value;

// Keeps the charge for AcLoad and adds its displacement current to the branch. The current must
// have been set anew in the same evaluation, or the last displacement current would be counted
// again.
template <size_t N>
void AddCharge(Circuit& circuit, Bipolar::Branch<N>& branch, int slot, const RealDual<N>& charge) {
    branch.charge = charge;
    branch.current += ChargeCurrent(circuit, slot, charge);
}

/// A linearised current after its voltages have moved by `step`.
template <size_t N>
Real Extrapolate(const RealDual<N>& current, const std::array<Real, N>& step) {
    // The sum starts from the value itself: 1 mA with a slope of 0.04 S, moved by 1 mV, gives 1.04
    // mA.
    return std::inner_product(step.begin(), step.end(), current.partials.begin(), current.value);
}

}  // namespace

void Bipolar::Setup(Circuit& circuit) {
    circuit.topology.RecordConnection(node[kBase], node[kCollector]);
    circuit.topology.RecordConnection(node[kBase], node[kEmitter]);
    circuit.topology.RecordConnection(node[kEmitter], node[kCollector]);
    circuit.topology.RecordSingleConnection(node[kSubstrate]);

    const Node c = collector.Setup(circuit, *this, node[kCollector], "collector", model->rc != 0);
    // Without an epitaxial layer the quasi-saturation node is the inner collector itself, and vbc
    // equals vbcx.
    const Node q = model->HasEpitaxialLayer() ? circuit.MakeVoltageNode(name, "quasi") : c;
    const Node b = base.Setup(circuit, *this, node[kBase], "base", model->rb != 0);
    const Node e = emitter.Setup(circuit, *this, node[kEmitter], "emitter", model->re != 0);
    controls[kVbe] = {b, e};
    controls[kVbc] = {b, q};
    controls[kVbcx] = {b, c};
    // The outer base-collector junction begins at the base terminal, ahead of the base resistance.
    // Its other end is the collector terminal if the model splits it off, and the node behind the
    // layer otherwise.
    controls[kVbx] = {node[kBase], model->SplitsToOuterCollector() ? node[kCollector] : q};
    // In a lateral device the substrate junction hangs on the base and points to the substrate;
    // otherwise it points from the substrate to the collector. The terminal currents below turn
    // their sign accordingly.
    controls[kVsub] =
        model->lateral ? NodePair{b, node[kSubstrate]} : NodePair{node[kSubstrate], q};
    SetupBranches(circuit);
}

void Bipolar::SetupBranches(Circuit& circuit) {
    // Unpacked by position, so the names must follow the order of Control.
    const auto [be, bc, bcx, bx, sub] = controls;
    const NodePair collectorToEmitter{bc.negative, be.negative};
    transport.stamp = {circuit, collectorToEmitter, {be, bc}};
    // Shares the nodes of the transport current but has vbe as its only control; AcLoad alone uses
    // it.
    excessPhase = {circuit, collectorToEmitter, be};
    baseEmitter.stamp = {circuit, be, {be, bc}};
    baseCollector.stamp = {circuit, bc, {be, bc}};
    substrate.stamp = {circuit, sub, {sub}};
    if (HasOuterBaseCollector()) outerBaseCollector.stamp = {circuit, bx, {bx}};
    // The three branches of the layer then stay without stamps, so Stamp and AcLoad must leave
    // them out under the same condition.
    if (!model->HasEpitaxialLayer()) return;
    epitaxy.stamp = {circuit, {bcx.negative, bc.negative}, {bc, bcx}};
    innerEpitaxy.stamp = {circuit, bc, {bc, bcx}};
    outerEpitaxy.stamp = {circuit, bcx, {bc, bcx}};
}

bool Bipolar::ScaleToTemperature(Circuit& circuit) {
    const TemperatureScaling temperature(model->NominalTemperature(circuit),
                                         model->InstanceTemperature(circuit, temp));
    equations = {*model, area, temperature, circuit.options.gmax};
    // Larger area and more devices in parallel both raise the conductance: re = 2 ohm at a
    // temperature factor of 1, with area 2 and m = 3, gives 3 S.
    emitter.SetConductance(area * m /
                           (model->re * temperature.Quadratic(model->tre1, model->tre2)));
    if (!collector.Present()) return true;
    const std::optional<Real> resistance = CollectorResistance(circuit, temperature);
    constexpr Real kTinyResistance = 1e-6;
    // The inner collector node was made in Setup and cannot be taken back, so a lost resistance is
    // replaced by a tiny one that keeps the node connected.
    collector.SetConductance(area * m / resistance.value_or(kTinyResistance));
    return resistance.has_value();
}

/// None, said once, when the temperature coefficients take it to zero or below; the model then
/// has none for its other instances either.
std::optional<Real> Bipolar::CollectorResistance(Circuit& circuit,
                                                 const TemperatureScaling& temperature) const {
    // Also reached when another instance has already had rc cleared, which is why nothing is
    // logged.
    if (model->rc == 0) return std::nullopt;
    const Real resistance = model->rc * temperature.Quadratic(model->trc1, model->trc2);
    // Here gmin serves merely as a small positive bound. For rc = 10, a temperature factor of -0.2
    // gives -2 and the message for negative values; a factor of 0 gives the one for singular
    // values.
    if (resistance > circuit.options.gmin) return resistance;
    const char* format = resistance < 0 ? "BJT %s: Tempco's effect negative Rc at T=%g\n"
                                        : "BJT %s: Tempco's effect singular Rc at T=%g\n";
    circuit.log.LogPrintf(format, DisplayInstanceName(name), temperature.actual - kZeroCelsius);
    return std::nullopt;
}

Bipolar::Bias Bipolar::BiasIn(const std::vector<Real>& solution) const {
    Bias bias;
    for (int i = 0; i < kControlCount; ++i) {
        // The polarity turns a pnp device into an npn one: with the base at 4.3 V, the emitter at
        // 5 V and polarity -1, vbe is 0.7 V.
        bias[i] =
            model->polarity * (solution[controls[i].positive] - solution[controls[i].negative]);
    }
    return bias;
}

Bipolar::Bias Bipolar::StoredBias(const Circuit& circuit) const {
    Bias bias;
    // The control voltages occupy the first slots of the instance's states, in the order of
    // Control. Limit, StepTo and the prediction count on this too.
    std::copy_n(&circuit.state0[stateBase], kControlCount, bias.begin());
    return bias;
}

// How far the solution lies from the bias at which the branches were evaluated. It is not zero
// after limiting, or once the matrix has been solved again.
Bipolar::Bias Bipolar::StepTo(const Circuit& circuit, const std::vector<Real>& solution) const {
    Bias step = BiasIn(solution);
    for (int i = 0; i < kControlCount; ++i) step[i] -= circuit.state0[stateBase + i];
    return step;
}

Bipolar::Bias Bipolar::ChooseBias(Circuit& circuit) const {
    Bias bias{};
    switch (ChooseBiasSource(circuit, off)) {
        case BiasSource::InitialCondition:
            bias[kVbe] = model->polarity * icVbe;
            // From vbc = vbe - vce: conditions of 0.7 V and 5 V give -4.3 V. The substrate voltage
            // stays zero.
            bias[kVbc] = bias[kVbcx] = bias[kVbx] = model->polarity * (icVbe - icVce);
            break;
        case BiasSource::Off: break;
        case BiasSource::Start:
            // The starting bias grows with the source factor, so it matches sources that are only
            // partly turned on.
            bias[kVbe] = equations.emitterCritical * circuit.srcFact;
            bias[kVbcx] = -equations.collectorCritical * circuit.srcFact / 2;
            break;
        // A stored bias is used as it is; only predictions and iterates go through Limit.
        case BiasSource::Stored: return StoredBias(circuit);
        case BiasSource::Predicted:
            for (int i = 0; i < kControlCount; ++i) bias[i] = PredictState(circuit, stateBase + i);
            return Limit(circuit, bias);
        case BiasSource::Iterate: return Limit(circuit, BiasIn(circuit.rhsOld));
    }
    return bias;
}

// Each step is measured from state0, so this must run before Evaluate overwrites it. vbx is not
// limited, since its branch has a charge but no conduction current, and vsub only where the model
// gives its junction a saturation current.
Bipolar::Bias Bipolar::Limit(Circuit& circuit, Bias bias) const {
    bool limited = false;
    const auto limit = [&](Control control, Real critical) {
        bias[control] = LimitJunction(bias[control], circuit.state0[stateBase + control],
                                      equations.vt, critical, limited);
    };
    limit(kVbe, equations.emitterCritical);
    limit(kVbc, equations.collectorCritical);
    if (model->iss != 0) limit(kVsub, equations.substrateCritical);
    if (model->HasEpitaxialLayer()) limit(kVbcx, equations.collectorCritical);
    if (limited) circuit.NotConverged(*this);
    return bias;
}

// Moves the collector and base currents along their slopes to the solution's voltages and compares
// them with the values evaluated. Agreement means that another evaluation would change little.
bool Bipolar::CurrentsHold(const Circuit& circuit, const std::vector<Real>& solution) const {
    const Bias step = StepTo(circuit, solution);
    const auto holds = [&](const Value& current) {
        return CurrentsAgree(circuit, Extrapolate(current, {step[kVbe], step[kVbc]}),
                             current.value);
    };
    return holds(transport.current - baseCollector.current) &&
           holds(baseEmitter.current + baseCollector.current);
}

bool Bipolar::CanBypass(const Circuit& circuit) const {
    if (!MayBypass(circuit) || model->HasEpitaxialLayer()) return false;
    const auto agree = [&](Real a, Real b) { return VoltagesAgree(circuit, a, b); };
    // All control voltages must agree with the stored ones, and the currents as well, because on a
    // steep exponential a small voltage change can still matter.
    return std::ranges::equal(BiasIn(circuit.rhsOld), StoredBias(circuit), agree) &&
           CurrentsHold(circuit, circuit.rhsOld);
}

/// Excess phase in time: a second-order Bessel filter, integrated by backward Euler.
Value Bipolar::Delayed(Circuit& circuit, const Value& current) const {
    const Real delay = model->ExcessDelay();
    if (delay == 0 || !circuit.IsTransient()) return current;
    const int slot = stateBase + kDelayedCurrent;
    // At the first time step the history is filled with the present current, so that the filter
    // starts settled instead of rising from zero.
    if (circuit.init == Init::Transient)
        circuit.state1[slot] = circuit.state2[slot] = current.value;

    // A steady current passes unchanged, since the weights in the numerator add up to the
    // denominator. With a step equal to the delay, both damping and drive are 3: after a history
    // of zero, a current of 7 gives 3 * 7 / 7 = 3.
    const Real damping = 3 * circuit.delta / delay;
    const Real drive = damping * circuit.delta / delay;
    const Value delayed =
        (drive * current + damping * circuit.state1[slot] + PredictState(circuit, slot)) /
        (drive + damping + 1);
    circuit.state0[slot] = delayed.value;
    return delayed;
}

void Bipolar::EvaluateIntrinsic(Circuit& circuit, const Bias& bias) {
    // Both voltages enter as variables of differentiation, so the slopes of all that follows come
    // out along with the values.
    const auto [vbe, vbc] = Value::Variables({bias[kVbe], bias[kVbc]});
    const GummelPoon::Currents currents = equations.Evaluate(vbe, vbc, circuit.options.gmin);
    // Excess phase delays the forward part only; the reverse part follows at once.
    transport.current = Delayed(circuit, currents.forward * currents.inverseBaseCharge) -
                        currents.reverse * currents.inverseBaseCharge;
    baseEmitter.current = currents.baseEmitter;
    baseCollector.current = currents.baseCollector;
    baseResistance = equations.BaseResistance(currents);
    // The base resistance changes with the bias, so it is set in each evaluation, unlike those of
    // collector and emitter. A zero resistance is passed on as zero conductance, which avoids the
    // division.
    base.SetConductance(baseResistance != 0 ? m / baseResistance : 0);

    if (!circuit.NeedsCharges()) return;
    AddCharge(circuit, baseEmitter, stateBase + kEmitterCharge,
              equations.EmitterCharge(vbe, vbc, currents));
    AddCharge(circuit, baseCollector, stateBase + kCollectorCharge,
              equations.CollectorCharge(vbc, currents));
}

void Bipolar::EvaluateEpitaxy(Circuit& circuit, const Bias& bias) {
    const auto [inner, outer] = Value::Variables({bias[kVbc], bias[kVbcx]});
    const GummelPoon::Epitaxy layer = equations.EvaluateEpitaxy(inner, outer);
    // The difference of the two controls is the voltage across the layer; gmin gives the branch
    // some slope even where the layer's own current is flat.
    epitaxy.current = layer.current + circuit.options.gmin * (inner - outer);
    // These branches carry charge alone. Clearing them first is what lets AddCharge add to them.
    innerEpitaxy.current = outerEpitaxy.current = {};

    if (!circuit.NeedsCharges()) return;
    AddCharge(circuit, innerEpitaxy, stateBase + kInnerEpitaxialCharge, layer.innerCharge);
    AddCharge(circuit, outerEpitaxy, stateBase + kOuterEpitaxialCharge, layer.outerCharge);
}

void Bipolar::Evaluate(Circuit& circuit, const Bias& bias) {
    // Overwrites the bias that Limit measured from. From here on the stored voltages and the
    // branches must describe the same point.
    std::ranges::copy(bias, &circuit.state0[stateBase]);
    EvaluateIntrinsic(circuit, bias);
    if (model->HasEpitaxialLayer()) EvaluateEpitaxy(circuit, bias);

    const Sloped vsub = Varying(bias[kVsub]);
    substrate.current = equations.substrateCurrent(vsub);
    outerBaseCollector.current = {};

    if (!circuit.NeedsCharges()) return;
    AddCharge(circuit, substrate, stateBase + kSubstrateCharge, equations.substrateDepletion(vsub));
    AddCharge(circuit, outerBaseCollector, stateBase + kOuterCollectorCharge,
              equations.outerCollectorDepletion(Varying(bias[kVbx])));
}

void Bipolar::Stamp(Circuit& circuit) const {
    // Reads the bias from the states, so that a bypassed load, which evaluates nothing, stamps its
    // old branches with the voltages they belong to.
    const auto [vbe, vbc, vbcx, vbx, vsub] = StoredBias(circuit);
    const auto load = [&]<size_t N>(const Branch<N>& branch, const std::array<Real, N>& voltages) {
        branch.stamp.Load(circuit, branch.current, voltages, m, model->polarity);
    };
    for (const SeriesResistance* resistance : {&collector, &base, &emitter}) resistance->Load();
    for (const Branch<2>* branch : {&transport, &baseEmitter, &baseCollector}) {
        load(*branch, {vbe, vbc});
    }
    load(substrate, {vsub});
    if (HasOuterBaseCollector()) load(outerBaseCollector, {vbx});
    if (!model->HasEpitaxialLayer()) return;
    for (const Branch<2>* branch : {&epitaxy, &innerEpitaxy, &outerEpitaxy}) {
        load(*branch, {vbc, vbcx});
    }
}

void Bipolar::Load(Circuit& circuit) {
    if (!CanBypass(circuit)) Evaluate(circuit, ChooseBias(circuit));
    Stamp(circuit);
}

void Bipolar::AcLoad(const Circuit& circuit) const {
    const auto load = [&](const auto& branch) {
        branch.stamp.AcLoad(circuit, branch.current, branch.charge, m);
    };
    for (const SeriesResistance* resistance : {&collector, &base, &emitter}) resistance->Load();
    for (const Branch<2>* branch : {&transport, &baseEmitter, &baseCollector}) load(*branch);
    const Complex lag = std::polar<Real>(1, -circuit.omega * model->ExcessDelay());
    // The transport stamp already holds the slope in phase, so only the difference is added: at a
    // lag of 90 degrees the two sum to -j times the slope. Without a delay the addition is zero.
    excessPhase.Add(m * transport.current.partials[0] * (lag - Real{1}));

    // Of the substrate junction only the capacitance counts.
    substrate.stamp.AcLoad(circuit, {}, substrate.charge, m);
    if (HasOuterBaseCollector()) load(outerBaseCollector);
    if (!model->HasEpitaxialLayer()) return;
    for (const Branch<2>* branch : {&epitaxy, &innerEpitaxy, &outerEpitaxy}) load(*branch);
}

/// Summed from the branches, which is exact also where a series resistance is tiny or absent.
Real Bipolar::TerminalCurrent(const Circuit& circuit, Terminal terminal) const {
    // The branches are moved to the latest solution, so the currents fit the voltages reported
    // with them.
    const auto [be, bc, bcx, bx, sub] = StepTo(circuit, circuit.rhsOld);
    const Real intoEmitter = -Extrapolate(transport.current + baseEmitter.current, {be, bc});
    const Real acrossSubstrate = Extrapolate(substrate.current, {sub});
    // The lateral junction conducts out of the device at the substrate, hence the minus; the same
    // current then enters at the base.
    const Real intoSubstrate = model->lateral ? -acrossSubstrate : acrossSubstrate;
    const Real intoBase = Extrapolate(baseEmitter.current + baseCollector.current, {be, bc}) +
                          Extrapolate(innerEpitaxy.current + outerEpitaxy.current, {bc, bcx}) +
                          Extrapolate(outerBaseCollector.current, {bx}) +
                          (model->lateral ? acrossSubstrate : 0);
    // The collector takes what is left, so the four currents sum to zero: 1 into the base, -101
    // into the emitter and 0 into the substrate leave 100.
    const Real intoCollector = -(intoBase + intoEmitter + intoSubstrate);
    // The order of the array must be that of Terminal.
    return m * model->polarity *
           std::array{intoCollector, intoBase, intoEmitter, intoSubstrate}[terminal];
}

Complex Bipolar::AcTerminalCurrent(const Circuit& circuit, Terminal terminal) const {
    const auto displacement = [&](const Branch<1>& branch) {
        return branch.stamp.AcCurrent(circuit, {}, branch.charge, m);
    };
    switch (terminal) {
        case kCollector:
            // An outer junction split off to the collector terminal bypasses the series
            // resistance, so its current is added to that of the resistance. It flows from base to
            // collector and therefore counts as negative here and positive at the base.
            return collector.AcCurrent(circuit) -
                   (model->SplitsToOuterCollector() ? displacement(outerBaseCollector) : Real{0});
        case kBase: return base.AcCurrent(circuit) + displacement(outerBaseCollector);
        case kEmitter: return emitter.AcCurrent(circuit);
        case kSubstrate: break;
    }
    // Same sign rule as in TerminalCurrent, with the capacitance as the only path.
    return model->lateral ? -displacement(substrate) : displacement(substrate);
}

}  // namespace vorna::VORNA_SOLVER
