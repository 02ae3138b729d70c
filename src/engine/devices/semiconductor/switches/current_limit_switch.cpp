/*
 * Models a switch whose current follows ilimit tanh(g' V), where the control voltage moves g'
 * smoothly between an off and an on value. Set-up settles each model's curve first, since the
 * instances are evaluated with it straight away. Each load then picks the two voltages for the
 * present phase, limits the control, evaluates the current with its two partial derivatives and
 * stamps the tangent. The instance keeps that operating point, and the AC load, noise, probes and
 * step control read it afterwards, so they must follow a load. The voltages also go into state0,
 * from which the next load measures how far the control has moved.
 */
#include "engine/devices/semiconductor/switches/current_limit_switch.h"

#include <cmath>

#include "engine/core/device/device.h"
#include "engine/devices/semiconductor/shared/soft_limit.h"
#include "engine/devices/semiconductor/switches/switch_law.h"

namespace vorna::VORNA_SOLVER {
namespace {

// The order matters: ConductsAt takes every terminal before kControlPositive as one that carries
// current.
enum Terminal { kPositive, kNegative, kControlPositive, kControlNegative };
/// The switch voltage is that of the negative terminal over the positive one.
enum State { kControl, kVoltage, kStateCount };

/// A function of the control voltage and the switch voltage.
using LimitedValue = RealDual<2>;

struct LimitSwitchModel : ModelHead {
    Real vt;
    Given<Real> vh;
    Given<Real> ron, roff;
    Real vser;
    Real ilimit;
    // Giving this makes the switch one-way, whatever its value; only a positive one brings in the
    // soft start.
    Given<Real> epsilon;
    bool oneWay;
    bool noiseless;

    // Settled by set-up: ln g' = centre + slope atan((vc - vt) / vh).
    Real slope, centre;

    void Complete() {
        RefuseZeroResistances(ron, roff, *this, kVoltageControlledTexts);
        ron.SetDefault(0.001);
        roff.SetDefault(1e7);
        // The sign of vh is dropped. Zero is refused because the control's distance from vt is
        // divided by vh.
        vh.value = std::abs(vh.value);
        if (vh == 0) FatalError("Missing negative hysteresis in model %s\n", name);
        // Written as a negation so that a NaN is replaced too, along with zero and negative
        // limits.
        if (!(ilimit > 0)) ilimit = 10;
        // ilimit tanh(g' V) has the slope ilimit g' at zero volts, so g' is 1 / (ilimit r) at each
        // end. With ron = 0.001, roff = 1e7 and ilimit = 10 the logarithms run from ln 1e-8 to ln
        // 100. Halfway, at vc = vt, g' is 1e-3, which makes 100 ohms, the geometric mean of the
        // two resistances.
        const Real lowest = std::log(1 / (roff * ilimit));
        const Real highest = std::log(1 / (ilimit * ron));
        centre = (lowest + highest) / 2;
        // The arctangent spans pi in all, so this slope makes its two ends meet the two
        // logarithms.
        slope = (highest - lowest) / kPi;
    }

    /// Conducts only from the negative terminal to the positive one, above vser.
    bool IsOneWay() const { return vser > 0 || oneWay || epsilon.given; }
    Real NormalisedConductance(Real y) const { return std::exp(centre + slope * std::atan(y)); }
};

// A zero leaves the limit as it was; a negative number is stored, and Complete then puts the
// default in its place.
void SetCurrentLimit(LimitSwitchModel& model, ParamValue& value) {
    if (const Real limit = value.Number(); limit != 0) model.ilimit = limit;
}

// The number is read but not used: naming the parameter is enough.
void SetOneWay(LimitSwitchModel& model, ParamValue& value) {
    value.Number();
    model.oneWay = true;
}

constexpr Param<LimitSwitchModel> kModelParams[] = {
    {"sw", Ignored::Flag},
    {"vt", &LimitSwitchModel::vt},
    {"vh", &LimitSwitchModel::vh},
    {"ron", &LimitSwitchModel::ron},
    {"roff", &LimitSwitchModel::roff},
    {"vser", &LimitSwitchModel::vser},
    {"ilimit", SetCurrentLimit},
    {"epsilon", &LimitSwitchModel::epsilon},
    {"oneway", SetOneWay},
    {"noiseless", &LimitSwitchModel::noiseless},
};

struct LimitSwitch : InstanceOf<LimitSwitchModel> {
    Real mtol;
    bool off;

    ConductanceStamp output;
    TransconductanceStamp control;

    // As of the last load.
    LimitedValue current;  ///< from the negative terminal to the positive one
    Real controlVoltage, switchVoltage;
    Real conductance;        ///< g'
    // Kept between loads with the g' it belongs to, so that the equation is solved again only when
    // g' changes.
    Real offset;             ///< of the soft start
    Real offsetConductance;  ///< the g' for which `offset` was solved
    // The g' at the last accepted time point, or at zero bias after set-up; Truncate measures the
    // change from it.
    Real acceptedConductance;
};

void SetOff(LimitSwitch& s, ParamValue& value) {
    value.ReadInto(s.off);
}

constexpr Param<LimitSwitch> kInstanceParams[] = {
    {"mtol", &LimitSwitch::mtol},
    {"off", SetOff},
};

/// Through the switch from the negative terminal to the positive one.
constexpr Probe kProbes[] = {{"I", kNegative, kPositive}};

/// The l for which sinh(2 g' (epsilon - l)) = g' epsilon, so that the quadratic start and the tanh
/// meet with equal slopes.
Real SolveSoftStartOffset(Real epsilon, Real g) {
    constexpr int kMostSteps = 10;
    constexpr Real kLargestArgument = 100, kConverged = 5e-15;
    // For small g' sinh(x) is close to x, and the root is then exactly half of epsilon. With g' =
    // 1 and epsilon = 1 the first step goes from 0.5 to 0.557, and the root is 0.559.
    Real offset = epsilon / 2;
    if (epsilon <= 0) return offset;
    for (int step = 0; step < kMostSteps; ++step) {
        Real argument = g * (epsilon - offset);
        // Keeps sinh and cosh finite. On the first step the offset also moves to where the
        // argument equals the cap, so that the iteration starts near the root instead of far down
        // a steep exponential.
        if (argument > kLargestArgument) {
            argument = kLargestArgument;
            if (step == 0) offset = epsilon - kLargestArgument / g;
        }
        argument = std::max(argument, -kLargestArgument);
        const Real residual = std::sinh(2 * argument) - g * epsilon;
        // A Newton step; the sign is plus because the residual falls as the offset grows.
        Real next = offset + residual / (2 * g * std::cosh(2 * argument));
        // The root lies strictly between 0 and epsilon, so a step that leaves this interval goes
        // only halfway to the end it crossed.
        if (next >= epsilon) next = (epsilon + offset) / 2;
        if (next <= 0) next = offset / 2;
        const bool done =
            std::abs(next - offset) / (std::abs(offset) + std::abs(next)) < kConverged;
        offset = next;
        if (done) break;
    }
    return offset;
}

/// ilimit tanh(g' V) with g' set by the control, or with a quadratic soft start above vser.
LimitedValue SwitchCurrent(LimitSwitch& s, Real vc, Real v) {
    const LimitSwitchModel& model = *s.model;
    const auto [control, across] = LimitedValue::Variables({vc, v});
    const LimitedValue g = exp(model.centre + model.slope * atan((control - model.vt) / model.vh));
    // A blocking switch has neither current nor slope, so it stamps nothing, and its g' counts as
    // zero for the step control.
    if (model.IsOneWay() && v <= model.vser) {
        s.conductance = 0;
        return {};
    }
    const LimitedValue beyond = model.IsOneWay() ? across - model.vser : across;
    const Real epsilon = model.epsilon;
    s.conductance = g.value;
    if (epsilon <= 0) return SoftLimit(g * beyond, model.ilimit);

    // The offset depends on nothing but epsilon, which is fixed for the model, and g'.
    if (g.value != s.offsetConductance) {
        s.offset = SolveSoftStartOffset(epsilon, g.value);
        s.offsetConductance = g.value;
    }
    // The offset moves with g', and so with the control. Its derivative is chained in below, since
    // the partial against the control voltage would otherwise not match the current.
    const Real l = s.offset;
    const Real r = g.value * (epsilon - l);
    // From sinh(2 g' (epsilon - l)) = g' epsilon.
    const LimitedValue offset =
        g.Chain(l, ((epsilon - l) - 0.5 * epsilon / std::cosh(2 * r)) / g.value);
    // Both branches give ilimit tanh(g' (epsilon - l)) at epsilon. With g' = 1 and epsilon = 1
    // that is 0.414 ilimit, with a slope of 0.828 ilimit on either side.
    if (beyond < epsilon) {
        return model.ilimit * tanh(g * (epsilon - offset)) * beyond * beyond / (epsilon * epsilon);
    }
    return SoftLimit(g * (beyond - offset), model.ilimit);
}

/// Keeps a Newton step of the control from leaping over the transition, where g' changes by
/// orders of magnitude: a step from one side to the other is pulled to the middle, and one on
/// one side to the control whose g' is the mean of the two.
Real LimitControl(Circuit& circuit, const LimitSwitch& s, Real vc) {
    constexpr Real kFreeStep = 0.5, kFar = 10;
    const LimitSwitchModel& model = *s.model;
    const Real vt = model.vt, vh = model.vh;
    const Real y = (vc - vt) / vh;
    // Measured from the control that the load last stored, which may itself have been limited, and
    // not from the node voltages.
    const Real old = (circuit.state0[s.stateBase + kControl] - vt) / vh;
    if (std::abs(y - old) <= kFreeStep || y * old >= 1) return vc;
    Real limited = vc;
    if (y * old < 0) {
        // Dividing by the larger distance keeps the result within half a vh of vt: from y = -4 to
        // 20 it is (1 - 0.2) / 2 = 0.4 vh above vt.
        const Real farthest = std::max(std::abs(y), std::abs(old));
        limited = vt + vh * (y / farthest + old / farthest) / 2;
    } else if (std::abs(y) < kFar || std::abs(old) < kFar) {
        // The inverse of NormalisedConductance turns the mean back into a control. With ron =
        // 0.001, roff = 1e7 and ilimit = 10, a step from y = 0 to 5 ends near 3.3.
        const Real mean = (model.NormalisedConductance(y) + model.NormalisedConductance(old)) / 2;
        limited = vt + vh * std::tan((std::log(mean) - model.centre) / model.slope);
    }
    if (limited != vc) circuit.NotConverged(s);
    return limited;
}

void LoadLimitSwitch(Circuit& circuit, LimitSwitch& s) {
    const LimitSwitchModel& model = *s.model;
    const int base = s.stateBase;
    Real vc = 0, v = 0;
    switch (circuit.init) {
        // These phases evaluate at the stored voltages as they stand, without a limit.
        case Init::SmallSignal:
        case Init::Transient:
            vc = circuit.state0[base + kControl];
            v = circuit.state0[base + kVoltage];
            break;
        case Init::Junction: break;
        case Init::Predict:
            vc = LimitControl(circuit, s, PredictState(circuit, base + kControl));
            v = PredictState(circuit, base + kVoltage);
            break;
        case Init::Fix:
            // An instance marked off is held two vh below the threshold with no voltage across it;
            // the others go on to use the node voltages.
            if (s.off) {
                vc = model.vt - 2 * model.vh;
                break;
            }
            [[fallthrough]];
        case Init::Float:
            vc = LimitControl(circuit, s,
                              circuit.Voltage(s.node[kControlPositive], s.node[kControlNegative]));
            v = circuit.Voltage(s.node[kNegative], s.node[kPositive]);
            break;
    }
    s.current = SwitchCurrent(s, vc, v);
    s.controlVoltage = vc;
    s.switchVoltage = v;
    // Stored after limiting, so that the next LimitControl starts from the point that was really
    // evaluated.
    circuit.state0[base + kControl] = vc;
    circuit.state0[base + kVoltage] = v;

    const Real g = s.current.partials[1];
    const Real k = s.current.partials[0];
    s.output.Add(g);
    // The current is counted from the negative terminal to the positive one, but the stamp's nodes
    // run the other way, hence the minus sign.
    s.control.Add(-k);
    // What is left of the tangent at zero voltages, with its sign turned for the same reason.
    StampCurrent(circuit, s.output.Nodes(), g * v + k * vc - s.current.value);
}

class LimitSwitchDevice final : public Device<LimitSwitch> {
public:
    LimitSwitchDevice() : Device(kInstanceParams, kModelParams) {}

    void Setup(Circuit& circuit) override {
        // Must come before the instances, whose first evaluation below needs the centre and slope.
        for (LimitSwitchModel& model : Models()) model.Complete();
        for (LimitSwitch& s : Instances()) {
            circuit.topology.RecordConnection(s.node[kPositive], s.node[kNegative]);
            circuit.topology.RecordSingleConnection(s.node[kControlPositive]);
            circuit.topology.RecordSingleConnection(s.node[kControlNegative]);
            s.output = {circuit, s.node[kPositive], s.node[kNegative]};
            s.control = {circuit,
                         {s.node[kPositive], s.node[kNegative]},
                         {s.node[kControlPositive], s.node[kControlNegative]}};
            s.stateBase = circuit.ReserveStates(kStateCount, s);
            s.current = SwitchCurrent(s, 0, 0);
            s.acceptedConductance = s.conductance;
        }
    }

    /// The control pins only sense a voltage.
    bool ConductsAt(int, int terminal) const override { return terminal < kControlPositive; }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (LimitSwitch& s : Instances()) LoadLimitSwitch(circuit, s);
    }

    void ClearOffFlags() override {
        for (LimitSwitch& s : Instances()) s.off = false;
    }

    /// With mtol, g' may change by only sqrt(reltol) mtol of itself in a step.
    void Truncate(Circuit& circuit, Real& step) override {
        constexpr Real kSmallestShare = 0.2;
        for (const LimitSwitch& s : Instances()) {
            if (s.mtol <= 0) continue;
            const Real accepted = s.acceptedConductance, present = s.conductance;
            // Relative to the larger of the two, so never above one. If both are zero, as in a
            // switch that stays blocked, this is NaN, and the negated test below skips the
            // instance.
            const Real change = std::abs(accepted - present) / std::max(accepted, present);
            const Real allowed = std::sqrt(circuit.options.reltol) * s.mtol;
            if (!(change > allowed)) continue;
            // With reltol = 1e-3 and mtol = 1 the allowed change is 0.032: a change of 0.1 asks
            // for 0.32 of the step, and one of 0.5 for the smallest share, 0.2.
            const Real proposed = circuit.delta * std::max(allowed / change, kSmallestShare);
            // Only ever shortens the step, and leaves it alone where the proposal comes too close
            // to the smallest break.
            if (step > proposed && proposed > 10 * circuit.minBreak) step = proposed;
        }
    }

    void Accept(Circuit&) override {
        for (LimitSwitch& s : Instances()) s.acceptedConductance = s.conductance;
    }

    void AcLoad(Circuit&) override {
        for (const LimitSwitch& s : Instances()) {
            s.output.Add(s.current.partials[1]);
            s.control.Add(-s.current.partials[0]);
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const LimitSwitch& s : Instances()) {
            if (s.model->noiseless) continue;
            noise.Add(s, ThermalNoise(circuit, s.node[kPositive], s.node[kNegative],
                                      s.current.partials[1]));
        }
    }

    std::span<const Probe> Probes() const override { return kProbes; }

private:
    Real Current(const Circuit& circuit, const LimitSwitch& s, int) const override {
        const Real vc = circuit.Voltage(s.node[kControlPositive], s.node[kControlNegative]);
        const Real v = circuit.Voltage(s.node[kNegative], s.node[kPositive]);
        // Follows the tangent of the last load to the solved voltages, so the probe agrees with
        // the equations that were solved, even if the control was limited.
        return s.current.value + s.current.partials[0] * (vc - s.controlVoltage) +
               s.current.partials[1] * (v - s.switchVoltage);
    }

    Complex AcCurrent(const Circuit& circuit, const LimitSwitch& s, int) const override {
        const Complex vc = circuit.AcVoltage(s.node[kControlPositive], s.node[kControlNegative]);
        const Complex v = circuit.AcVoltage(s.node[kNegative], s.node[kPositive]);
        return s.current.partials[1] * v + s.current.partials[0] * vc;
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeCurrentLimitSwitchDevice() {
    return std::make_unique<LimitSwitchDevice>();
}

}  // namespace vorna::VORNA_SOLVER
