/*
 * Takes one transistor from node creation to matrix load, small-signal load, noise and terminal
 * currents. Setup creates the nodes and stamps, ScaleToTemperature then derives the conductances
 * and the equations, and after both Load can run. Load picks a bias and evaluates the equations
 * there, which leaves the bias in `state0` and the values with their slopes in `currents` and
 * `charges`; Stamp then reads all three back. AcLoad, AddNoise and CurrentsHold use the same
 * arrays, so they need an earlier evaluation. Inner currents are in npn form: the polarity enters
 * where a bias is read and where a source current is stamped.
 */
#include "engine/devices/semiconductor/vbic/vbic_instance.h"

#include <algorithm>
#include <numeric>

#include "engine/core/device/noise.h"
#include "engine/devices/semiconductor/shared/iteration.h"
#include "engine/devices/semiconductor/shared/junction.h"
#include "engine/devices/semiconductor/shared/limiters.h"
#include "engine/devices/semiconductor/shared/reporting.h"

namespace vorna::VORNA_SOLVER {
namespace {

using Value = Vbic::Value;
using Bias = Vbic::Bias;
using enum VbicEquations::Control;
using enum VbicEquations::Current;
using enum VbicEquations::Charge;
using enum Vbic::Terminal;
using enum Vbic::InnerNode;

// Charge indices start at 0, so -1 cannot be mistaken for one of them.
constexpr int kNone = -1;

/// From which node to which each control voltage is measured.
constexpr std::array<std::array<int, 2>, VbicEquations::kControlCount> kControlNodes = {{
    {kBI, kEI},  // kVbei
    {kBX, kEI},  // kVbex
    {kBI, kCI},  // kVbci
    {kBI, kCX},  // kVbcx
    {kBX, kBP},  // kVbep
    {kCX, kCI},  // kVrci
    {kBX, kBI},  // kVrbi
    {kBP, kCX},  // kVrbp
    {kSI, kBP},  // kVbcp
}};

// Only the first `controlCount` entries of `controls` count. The unused ones are 0, which is also
// kVbei, so a loop that ran on to the end of the array would add that slope again.
struct BranchLayout {
    int from, to;
    std::array<int, 3> controls;  ///< those on which the current or the charge depends
    int controlCount;
    int charge;
};

// The row number is the branch number and also indexes `Evaluation::currents`, so the rows must
// keep the order of `VbicEquations::Current`, with kQbcxBranch last. A control that the equations
// use but a row leaves out would lose its slope in the matrix, both here and in the small-signal
// load.
constexpr std::array<BranchLayout, Vbic::kBranchCount> kLayout = {{
    {kBI, kEI, {kVbei, kVbci}, 2, kQbe},          // kIbe
    {kBX, kEI, {kVbex}, 1, kQbex},                // kIbex
    {kCI, kEI, {kVbei, kVbci}, 2, kNone},         // kItzf
    {kEI, kCI, {kVbci, kVbei}, 2, kNone},         // kItzr
    {kBI, kCI, {kVbci, kVbei}, 2, kQbc},          // kIbc
    {kBX, kBP, {kVbep, kVbci}, 2, kQbep},         // kIbep
    {kCX, kCI, {kVrci, kVbci, kVbcx}, 3, kNone},  // kIrci
    {kBX, kBI, {kVrbi, kVbei, kVbci}, 3, kNone},  // kIrbi
    {kBP, kCX, {kVrbp, kVbep, kVbci}, 3, kNone},  // kIrbp
    {kSI, kBP, {kVbcp}, 1, kQbcp},                // kIbcp
    {kBX, kSI, {kVbep, kVbci, kVbcp}, 3, kNone},  // kIccp
    {kBI, kCX, {kVbcx}, 1, kQbcx},                // kQbcxBranch
}};

/// The junctions that Gmin shunts, and the quasi-saturation resistance.
constexpr std::pair<int, int> kShunted[] = {{kIbe, kVbei},  {kIbex, kVbex}, {kIbc, kVbci},
                                            {kIbep, kVbep}, {kIrci, kVrci}, {kIbcp, kVbcp}};

// The voltages across the resistances, kVrci, kVrbi and kVrbp, are left out and pass through Limit
// unchanged.
constexpr int kLimitedJunctions[] = {kVbei, kVbex, kVbci, kVbcx, kVbep, kVbcp};

/// A linearised current after its voltages have moved by `step`.
Real Extrapolate(const Value& current, const Bias& step) {
    // First order: the value plus each slope times its step. A current of 1 mA with a slope of 40
    // mS on a voltage that moves by 1 mV gives 1.04 mA.
    return std::inner_product(step.begin(), step.end(), current.partials.begin(), current.value);
}

}  // namespace

// Copies node numbers out of `nodes` and `controls`, so Setup must have filled both before it
// builds a stamp.
Vbic::BranchStamp::BranchStamp(Circuit& circuit, int branch, const Vbic& vbic) : branch_(branch) {
    const BranchLayout& layout = kLayout[branch];
    output_ = {vbic.nodes[layout.from], vbic.nodes[layout.to]};
    for (int i = 0; i < layout.controlCount; ++i) {
        slopes_[i] = {circuit, output_, vbic.controls[layout.controls[i]]};
    }
}

// Loads the tangent at `bias`: the slopes go into the matrix and what the tangent gives at zero
// voltage goes in as a source. With 1 mA, 40 mS and 0.7 V the offset is 1 - 28 = -27 mA. `bias`
// must be the one at which `current` was evaluated, or the tangent is shifted. The slopes take no
// polarity, because for a pnp both the voltage and the current change sign; the offset changes
// sign once.
void Vbic::BranchStamp::Load(Circuit& circuit, const Value& current, const Bias& bias,
                             Real polarity) const {
    const BranchLayout& layout = kLayout[branch_];
    Real offset = current.value;
    for (int i = 0; i < layout.controlCount; ++i) {
        const int control = layout.controls[i];
        slopes_[i].Add(current.partials[control]);
        offset -= current.partials[control] * bias[control];
    }
    StampCurrent(circuit, output_, polarity * offset);
}

// The same slopes as in Load, each joined by omega times the slope of the charge. There is no
// offset, since small signals are measured from the operating point. For a branch without a charge
// the imaginary part is zero.
void Vbic::BranchStamp::AcLoad(const Circuit& circuit, const Value& current,
                               const Value& charge) const {
    const BranchLayout& layout = kLayout[branch_];
    for (int i = 0; i < layout.controlCount; ++i) {
        const int control = layout.controls[i];
        slopes_[i].Add(
            Complex{current.partials[control], circuit.omega * charge.partials[control]});
    }
}

void Vbic::Setup(Circuit& circuit) {
    circuit.topology.RecordConnection(node[kBase], node[kCollector]);
    circuit.topology.RecordConnection(node[kBase], node[kEmitter]);
    circuit.topology.RecordConnection(node[kEmitter], node[kCollector]);
    circuit.topology.RecordSingleConnection(node[kSubstrate]);

    // Terminals and inner nodes share one array, with the terminals at 0 to kSubstrate and the
    // inner nodes after them, so the layout tables can name either kind.
    for (int terminal = 0; terminal <= kSubstrate; ++terminal) nodes[terminal] = node[terminal];
    // The resistances are never zero, so every node is there.
    nodes[kCX] = collector.Setup(circuit, *this, node[kCollector], "collector", true);
    nodes[kBX] = base.Setup(circuit, *this, node[kBase], "base", true);
    nodes[kEI] = emitter.Setup(circuit, *this, node[kEmitter], "emitter", true);
    nodes[kSI] = substrate.Setup(circuit, *this, node[kSubstrate], "substrate", true);
    nodes[kCI] = circuit.MakeVoltageNode(name, "collCI");
    nodes[kBP] = circuit.MakeVoltageNode(name, "baseBP");
    nodes[kBI] = circuit.MakeVoltageNode(name, "baseBI");

    for (int i = 0; i < VbicEquations::kControlCount; ++i) {
        controls[i] = {nodes[kControlNodes[i][0]], nodes[kControlNodes[i][1]]};
    }
    for (int branch = 0; branch < kBranchCount; ++branch) {
        stamps[branch] = BranchStamp(circuit, branch, *this);
    }
    beOverlap.stamp = {circuit, nodes[kBase], nodes[kEmitter]};
    bcOverlap.stamp = {circuit, nodes[kBase], nodes[kCollector]};
}

// The equations get the parameters at the device temperature, and the outer resistances are taken
// from the same mapped set. rci, rbi and rbp are not set here, because their currents depend on
// the bias and come from the equations.
void Vbic::ScaleToTemperature(const Circuit& circuit) {
    const Real kelvin = temp.Or(circuit.temp);
    const VbicTemperature mapped =
        MapVbicTemperature(*model, model->tnom.Or(circuit.nomTemp), kelvin);
    equations = VbicEquations(mapped);

    const VbicParameters& p = mapped.parameters;
    // Devices in parallel conduct together, so the conductance grows with the scale: area 2, m 3
    // and rcx 60 ohms give 6 / 60 = 0.1 S. The division relies on VbicModel::Complete having kept
    // the resistances above zero.
    collector.SetConductance(Scale() / p.rcx);
    base.SetConductance(Scale() / p.rbx);
    emitter.SetConductance(Scale() / p.re);
    substrate.SetConductance(Scale() / p.rs);
    beOverlap.capacitance = Scale() * p.cbeo;
    bcOverlap.capacitance = Scale() * p.cbco;

    // In the load these two steer only the limiting and the start bias; the equations hold their
    // own thermal voltage.
    vt = kelvin * kBoltzmannOverCharge;
    vcrit = CriticalVoltage(model->is * Scale(), vt);
}

Bias Vbic::BiasIn(const std::vector<Real>& solution) const {
    Bias bias;
    for (int i = 0; i < VbicEquations::kControlCount; ++i) {
        bias[i] =
            model->polarity * (solution[controls[i].positive] - solution[controls[i].negative]);
    }
    return bias;
}

Bias Vbic::StoredBias(const Circuit& circuit) const {
    Bias bias;
    std::copy_n(&circuit.state0[stateBase], VbicEquations::kControlCount, bias.begin());
    return bias;
}

// Only a predicted bias and one read from the last solution go through Limit; the others are
// returned as they are. Voltages that a case does not set stay zero, so a device that is off
// starts with no bias at all.
Bias Vbic::ChooseBias(Circuit& circuit) const {
    Bias bias{};
    switch (ChooseBiasSource(circuit, off)) {
        case BiasSource::InitialCondition: {
            // For an npn with icVbe 0.7 and icVce 3 this gives vbe = 0.7 and vbc = 0.7 - 3 = -2.3.
            // The inner and outer nodes get equal voltages, which matches the zero left across the
            // resistances.
            const Real vbe = model->polarity * icVbe;
            const Real vbc = vbe - model->polarity * icVce;
            bias[kVbei] = bias[kVbex] = vbe;
            bias[kVbci] = bias[kVbcx] = vbc;
            break;
        }
        case BiasSource::Off: break;
        case BiasSource::Start:
            // Both emitter junctions start forward at the critical voltage, where they have a
            // useful slope, and the substrate junction starts in reverse.
            bias[kVbei] = bias[kVbex] = vcrit;
            bias[kVbcp] = -vcrit;
            break;
        case BiasSource::Stored: return StoredBias(circuit);
        case BiasSource::Predicted:
            for (int i = 0; i < VbicEquations::kControlCount; ++i) {
                bias[i] = PredictState(circuit, stateBase + i);
            }
            return Limit(circuit, bias);
        case BiasSource::Iterate: return Limit(circuit, BiasIn(circuit.rhsOld));
    }
    return bias;
}

// Each junction is limited against its own voltage from the last evaluation, so this must run
// before Evaluate overwrites `state0`. As they are limited one by one, the results need no longer
// add up: kVbex can differ from kVbei + kVrbi.
Bias Vbic::Limit(Circuit& circuit, Bias bias) const {
    bool limited = false;
    for (const int junction : kLimitedJunctions) {
        bias[junction] =
            LimitJunction(bias[junction], circuit.state0[stateBase + junction], vt, vcrit, limited);
    }
    // The currents will be evaluated at voltages other than those of the solution, so this
    // iteration must not count as converged.
    if (limited) circuit.NotConverged(*this);
    return bias;
}

// Moves each current along its tangent from the stored bias to `solution` and compares it with the
// value at the stored bias. One disagreement is enough to fail.
bool Vbic::CurrentsHold(const Circuit& circuit, const std::vector<Real>& solution) const {
    Bias step = BiasIn(solution);
    for (int i = 0; i < VbicEquations::kControlCount; ++i) step[i] -= circuit.state0[stateBase + i];
    for (int branch = 0; branch < VbicEquations::kCurrentCount; ++branch) {
        const Value& current = currents[branch];
        if (!CurrentsAgree(circuit, Extrapolate(current, step), current.value)) return false;
    }
    return true;
}

// Skipping the evaluation leaves the stored bias, `currents` and `charges` as they were. That is
// allowed only if the new voltages, taken before limiting, agree with the stored ones and the
// currents agree as well. The voltage test alone could miss a steep junction, where a small step
// changes the current a lot.
bool Vbic::CanBypass(const Circuit& circuit) const {
    if (!MayBypass(circuit) || ChooseBiasSource(circuit, off) != BiasSource::Iterate) return false;
    const auto agree = [&](Real a, Real b) { return VoltagesAgree(circuit, a, b); };
    return std::ranges::equal(BiasIn(circuit.rhsOld), StoredBias(circuit), agree) &&
           CurrentsHold(circuit, circuit.rhsOld);
}

// Storing the bias here gives the next Limit its reference and Stamp the point of the tangent.
void Vbic::Evaluate(Circuit& circuit, const Bias& bias) {
    std::ranges::copy(bias, &circuit.state0[stateBase]);
    const bool withCharges = circuit.NeedsCharges();
    VbicEquations::Evaluation result = equations.Evaluate(bias, Scale(), withCharges);
    const auto variables = Value::Variables(bias);
    // Gmin is added after scaling, so it does not grow with area or m. The variables carry a slope
    // of 1, so a gmin of 1e-12 at 0.7 V adds 7e-13 A to the value and 1e-12 S to the slope.
    for (const auto& [current, control] : kShunted) {
        result.currents[current] += circuit.options.gmin * variables[control];
    }

    // kQbcxBranch lies beyond the end of `result.currents`, so it starts from zero and gets only
    // its charge current.
    for (int branch = 0; branch < kBranchCount; ++branch) {
        const int charge = kLayout[branch].charge;
        currents[branch] =
            branch < VbicEquations::kCurrentCount ? result.currents[branch] : Value{};
        charges[branch] = charge != kNone ? result.charges[charge] : Value{};
        // A charge and its current take two states: kQbc, number 2, is at 9 + 2 * 2 = 13 after
        // `stateBase`, and its current at 14.
        if (withCharges && charge != kNone) {
            currents[branch] +=
                ChargeCurrent(circuit, stateBase + kFirstCharge + 2 * charge, charges[branch]);
        }
    }
}

bool Vbic::AtInitialConditions(const Circuit& circuit) const {
    return circuit.uic && (circuit.init == Init::Transient ||
                           (circuit.init == Init::Junction && circuit.mode == Mode::TransientOp));
}

void Vbic::LoadOverlaps(Circuit& circuit) {
    if (!circuit.NeedsCharges()) {
        // Otherwise the companions of an earlier load would still be stamped and counted in the
        // terminal currents.
        beOverlap.companion = bcOverlap.companion = {};
        return;
    }
    Real vbe = circuit.Voltage(node[kBase], node[kEmitter]);
    Real vbc = circuit.Voltage(node[kBase], node[kCollector]);
    // No polarity is applied, unlike in ChooseBias, because the overlaps work on the voltages of
    // the circuit itself.
    if (AtInitialConditions(circuit)) {
        vbe = icVbe;
        vbc = icVbe - icVce;
    }
    beOverlap.companion =
        LoadCapacitance(circuit, stateBase + kOverlapBe, beOverlap.capacitance, vbe);
    bcOverlap.companion =
        LoadCapacitance(circuit, stateBase + kOverlapBc, bcOverlap.capacitance, vbc);
}

void Vbic::Stamp(Circuit& circuit) const {
    for (const SeriesResistance* resistance : {&collector, &base, &emitter, &substrate}) {
        resistance->Load();
    }
    // Read back from the states, not passed in, so that it also fits `currents` when Load has
    // skipped the evaluation.
    const Bias bias = StoredBias(circuit);
    for (int branch = 0; branch < kBranchCount; ++branch) {
        stamps[branch].Load(circuit, currents[branch], bias, model->polarity);
    }
    for (const Overlap* overlap : {&beOverlap, &bcOverlap}) {
        overlap->stamp.Load(circuit, overlap->companion);
    }
}

// The overlaps are loaded and everything is stamped even when the evaluation is skipped.
void Vbic::Load(Circuit& circuit) {
    if (!CanBypass(circuit)) Evaluate(circuit, ChooseBias(circuit));
    LoadOverlaps(circuit);
    Stamp(circuit);
}

void Vbic::AcLoad(const Circuit& circuit) const {
    for (const SeriesResistance* resistance : {&collector, &base, &emitter, &substrate}) {
        resistance->Load();
    }
    for (int branch = 0; branch < kBranchCount; ++branch) {
        stamps[branch].AcLoad(circuit, currents[branch], charges[branch]);
    }
    // Uses the capacitance itself, as the companion belongs to the time steps.
    for (const Overlap* overlap : {&beOverlap, &bcOverlap}) {
        overlap->stamp.Add(Complex{0, circuit.omega * overlap->capacitance});
    }
}

void Vbic::AddNoise(const Circuit& circuit, NoiseData& noise) const {
    const VbicModel& card = *model;
    const auto value = [&](int branch) { return currents[branch].value; };
    const auto slope = [&](int branch, int control) { return currents[branch].partials[control]; };
    // The conductance is the slope on the resistance's own voltage; its slopes on the junction
    // voltages are left out. For kIrci it includes Gmin.
    const auto thermal = [&](int branch, int control) {
        const auto [from, to] = kControlNodes[control];
        return ThermalNoise(circuit, nodes[from], nodes[to], slope(branch, control));
    };
    const auto shot = [&](int branch) {
        return ShotNoise(circuit, nodes[kLayout[branch].from], nodes[kLayout[branch].to],
                         value(branch));
    };
    const auto flicker = [&](int branch, Node a, Node b) {
        return FlickerNoise(circuit, noise, {a, b}, value(branch), card.kfn, card.afn, m, card.bfn);
    };
    noise.Add(*this, ".rc", collector.Noise(circuit));
    noise.Add(*this, ".rci", thermal(kIrci, kVrci));
    noise.Add(*this, ".rb", base.Noise(circuit));
    noise.Add(*this, ".rbi", thermal(kIrbi, kVrbi));
    noise.Add(*this, ".re", emitter.Noise(circuit));
    noise.Add(*this, ".rbp", thermal(kIrbp, kVrbp));
    noise.Add(*this, ".ic", shot(kItzf));
    noise.Add(*this, ".ib", shot(kIbe));
    noise.Add(*this, ".ibep", shot(kIbep));
    noise.Add(*this, ".1overfbe", flicker(kIbe, nodes[kBI], nodes[kEI]));
    noise.Add(*this, ".1overfbep", flicker(kIbep, nodes[kBX], nodes[kBP]));
    noise.Add(*this, ".rs", substrate.Noise(circuit));
    // As the parasitic transistor's flicker noise, though it crosses the substrate resistance.
    noise.Add(*this, ".iccp", flicker(kIccp, nodes[kBX], nodes[kSI]));
    noise.AddTotal(*this);
}

// The current through the series resistance, corrected for the overlaps, which bypass it. They run
// from the base, so 1 uA through `bcOverlap` counts as +1 uA at the base and -1 uA at the
// collector and cancels in the sum over the terminals. The substrate has no overlap.
Real Vbic::TerminalCurrent(const Circuit& circuit, Terminal terminal) const {
    switch (terminal) {
        case kCollector: return collector.Current(circuit) - bcOverlap.Current(circuit);
        case kBase:
            return base.Current(circuit) + beOverlap.Current(circuit) + bcOverlap.Current(circuit);
        case kEmitter: return emitter.Current(circuit) - beOverlap.Current(circuit);
        case kSubstrate: break;
    }
    return substrate.Current(circuit);
}

// Same signs as in TerminalCurrent, which must stay in step with this.
Complex Vbic::AcTerminalCurrent(const Circuit& circuit, Terminal terminal) const {
    switch (terminal) {
        case kCollector: return collector.AcCurrent(circuit) - bcOverlap.AcCurrent(circuit);
        case kBase:
            return base.AcCurrent(circuit) + beOverlap.AcCurrent(circuit) +
                   bcOverlap.AcCurrent(circuit);
        case kEmitter: return emitter.AcCurrent(circuit) - beOverlap.AcCurrent(circuit);
        case kSubstrate: break;
    }
    return substrate.AcCurrent(circuit);
}

}  // namespace vorna::VORNA_SOLVER
