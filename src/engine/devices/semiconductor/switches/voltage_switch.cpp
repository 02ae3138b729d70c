#include "engine/devices/semiconductor/switches/voltage_switch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/device/device.h"
#include "engine/devices/semiconductor/switches/switch_law.h"

namespace vorna::VORNA_SOLVER {
namespace {

enum Terminal { kPositive, kNegative, kControlPositive, kControlNegative };

enum State {
    kOn,       ///< 1 or 0
    kControl,  ///< u = vc - vt, as the last load used it
    kFlux,     ///< of the series inductance, followed by its voltage
    kSeriesVoltage = kFlux + 2,
    kSeriesResistance,
    kConductance,  ///< of the whole branch
    kCurrent,      ///< that the branch carries at zero voltage
    kStateCount
};

struct VoltageSwitchModel : ModelHead {
    SwitchCard card;
    Real lser, vser;
    Real vtol, ttol;
    Given<Real> ilimit;
    bool noiseless;

    // Settled by set-up.
    SwitchLaw law;
    Real upper, lower;  ///< the control voltages at which the state changes

    void Complete(const Circuit& circuit) {
        law = {card, *this, kVoltageControlledTexts, 1, circuit.options.gmin};
        const Real vt = law.Threshold();
        const Real vh = law.Hysteresis();
        if (vh <= 0) {
            upper = vt - vh;
            lower = vt + vh;
            return;
        }
        // Thresholds too near zero would never be passed in a solution with noise at vntol.
        const Real nearest = 2 * circuit.options.vntol;
        const auto awayFromZero = [&](Real threshold) {
            return std::abs(threshold) < nearest ? std::copysign(nearest, vt) : threshold;
        };
        upper = awayFromZero(vt + vh);
        lower = awayFromZero(vt - vh);
    }
};

void SetCurrentLimit(VoltageSwitchModel& model, ParamValue& value) {
    if (const Real limit = value.Number(); limit != 0) model.ilimit.Give(limit);
}

using M = VoltageSwitchModel;

constexpr Param<VoltageSwitchModel> kModelParams[] = {
    {"sw", SetSwitchKind<M, false>},
    {"vswitch", SetSwitchKind<M, true>},
    {"vt", ReadSwitchCard<M, &SwitchCard::threshold>},
    {"vh", ReadSwitchCard<M, &SwitchCard::hysteresis>},
    {"von", ReadSwitchCard<M, &SwitchCard::on>},
    {"voff", ReadSwitchCard<M, &SwitchCard::off>},
    {"ron", ReadSwitchCard<M, &SwitchCard::ron>},
    {"roff", ReadSwitchCard<M, &SwitchCard::roff>},
    {"lser", &VoltageSwitchModel::lser},
    {"vser", &VoltageSwitchModel::vser},
    {"vtol", &VoltageSwitchModel::vtol, 0.05},
    {"ttol", &VoltageSwitchModel::ttol, 1e-7},
    {"ilimit", SetCurrentLimit},
    {"noiseless", &VoltageSwitchModel::noiseless},
};

struct VoltageSwitch : InstanceOf<VoltageSwitchModel> {
    bool startsOn;

    ConductanceStamp output;
    TransconductanceStamp control;  ///< of a smooth switch

    Real acceptedControl;  ///< u at the last accepted point

    // As of the last load.
    Real conductance;   ///< of the switch alone
    Companion branch;   ///< of the switch with its series elements
    Real gain;          ///< ∂i/∂vc as stamped, damped for the iteration
    Real acGain;        ///< the same, undamped
    Real linearisedAt;  ///< the control voltage of `gain`
};

constexpr Param<VoltageSwitch> kInstanceParams[] = {
    {"on", ReadStartsOn<VoltageSwitch>},
    {"off", ReadStartsOff<VoltageSwitch>},
};

/// Through the switch from the negative terminal to the positive one.
constexpr Probe kProbes[] = {{"I", kNegative, kPositive}};

Real SwitchVoltage(const Circuit& circuit, const VoltageSwitch& s) {
    return circuit.Voltage(s.node[kPositive], s.node[kNegative]);
}

Real ControlVoltage(const Circuit& circuit, const VoltageSwitch& s) {
    return circuit.Voltage(s.node[kControlPositive], s.node[kControlNegative]);
}

/// 1 for on. A transient step in which a hysteretic switch changes state is refused unless the
/// last accepted point lay within vtol of the threshold, or the step is already below ttol.
Real ChooseState(Circuit& circuit, const VoltageSwitch& s, Real vc) {
    const VoltageSwitchModel& model = *s.model;
    const int slot = s.stateBase + kOn;
    switch (circuit.init) {
        case Init::Junction:
        case Init::Fix: return s.startsOn ? 1 : 0;
        case Init::SmallSignal: return circuit.state0[slot];
        default: break;
    }
    // Between the thresholds a step begins in the state that it was accepted in, and Newton's
    // iteration then keeps the state of its last iterate, so that the switch does not chatter.
    const bool fromAccepted = circuit.init == Init::Transient || circuit.init == Init::Predict;
    const Real accepted = circuit.state1[slot];
    const Real reference = fromAccepted ? accepted : circuit.state0[slot];
    const Real next = vc > model.upper ? 1 : vc < model.lower ? 0 : reference;
    if (model.law.IsSmooth()) return next;
    if (circuit.IsTransient() && next != accepted) {
        const Real crossing = next == 1 ? model.law.Hysteresis() : -model.law.Hysteresis();
        if (std::abs(s.acceptedControl - crossing) > model.vtol && circuit.delta > model.ttol) {
            circuit.RejectStep(s);
            return accepted;
        }
    }
    if (next != circuit.state0[slot]) circuit.StateChanged(s);
    return next;
}

/// In the transition of a smooth switch u moves by at most 0.3 |vh| per iteration. Outside it the
/// conductance is flat, so a move there is free, and one from there is measured from the edge.
/// In a transient, so is a move from the side of the accepted point wholly over to the other. A
/// source's jump throws the control across the whole transition however short the step, and a walk
/// would cost each try seven iterations at the least, in which the control's slope, extrapolated
/// from the walk to the control beyond it, flings the switched node far past the rails and the
/// junctions there into limiting: the try runs out at any length. At both ends the conductance is
/// flat, as a hysteretic switch's is. A move back is walked, so that a loop through the switch
/// cannot toss it to and fro.
Real LimitControl(Circuit& circuit, const VoltageSwitch& s, Real u) {
    if (circuit.init != Init::Float && circuit.init != Init::Predict) return u;
    const Real vh = s.model->law.Hysteresis();
    const Real old = std::clamp(circuit.state0[s.stateBase + kControl], vh, -vh);
    const Real to = std::clamp(u, vh, -vh);
    const Real most = 0.3 * std::abs(vh);
    if (std::abs(to - old) <= most) return u;
    const bool leavesAcceptedSide = std::clamp(s.acceptedControl, vh, -vh) == old;
    if (circuit.IsTransient() && std::abs(old) == -vh && to == -old && leavesAcceptedSide) return u;
    circuit.NotConverged(s);
    return old + std::copysign(most, u - old);
}

/// A series voltage makes the switch conduct only one way.
bool IsBlocked(const VoltageSwitchModel& model, Real vsw) {
    if (model.vser > 0) return vsw > -model.vser;
    if (model.vser < 0) return vsw < -model.vser;
    return false;
}

/// The conductance of a smooth switch, with its slope by the control voltage where it has one.
Real SmoothConductance(Circuit& circuit, VoltageSwitch& s, Real vsw, Real gmax,
                       const Companion& previous, Real previousResistance,
                       Real previousSeriesVoltage) {
    const VoltageSwitchModel& model = *s.model;
    const Real u = LimitControl(circuit, s, ControlVoltage(circuit, s) - model.law.Threshold());
    circuit.state0[s.stateBase + kControl] = u;
    s.linearisedAt = u + model.law.Threshold();
    if (IsBlocked(model, vsw)) return model.law.Goff();

    const Real g = model.law.Conductance(u);
    if (!model.law.InTransition(u) || g > gmax) return g;
    const Real across = vsw + model.vser;
    const Real slope = model.law.LogSlope(u) * g;
    s.acGain = slope * across;
    if (model.lser == 0) {
        s.gain = 0.99 * s.acGain;
    } else {
        const Real current = circuit.init == Init::Transient ? g * vsw : previous.CurrentAt(vsw);
        s.gain = 0.099 * slope * (across - previousResistance * current + previousSeriesVoltage);
    }
    return g;
}

/// The flux of the series inductance follows the current of the last iteration.
Companion SeriesInductance(Circuit& circuit, const VoltageSwitch& s, Real current) {
    const Real lser = s.model->lser;
    if (lser == 0) return {};
    const int slot = s.stateBase + kFlux;
    circuit.state0[slot] = circuit.init == Init::Predict ? circuit.state1[slot] : -current * lser;
    if (circuit.init == Init::Transient) circuit.state1[slot] = circuit.state0[slot];
    const Companion inductor = IntegrateCharge(circuit, slot, lser);
    if (circuit.init == Init::Transient) circuit.state1[slot + 1] = circuit.state0[slot + 1];
    return inductor;
}

void LoadSwitch(Circuit& circuit, VoltageSwitch& s) {
    const VoltageSwitchModel& model = *s.model;
    const SwitchLaw& law = model.law;
    const Real vsw = SwitchVoltage(circuit, s);
    const Real gmax = model.ilimit.given ? std::abs(model.ilimit / (vsw + model.vser)) : kInfinity;
    const std::span<const Real> before =
        circuit.init == Init::Predict ? circuit.state1 : circuit.state0;
    const int base = s.stateBase;
    const Companion previous{before[base + kConductance], before[base + kCurrent]};

    const Real on = ChooseState(circuit, s, ControlVoltage(circuit, s));
    circuit.state0[base + kOn] = on;
    s.gain = s.acGain = 0;
    Real g = on == 1 ? law.Gon() : law.Goff();
    if (law.IsSmooth()) {
        g = SmoothConductance(circuit, s, vsw, gmax, previous, before[base + kSeriesResistance],
                              before[base + kSeriesVoltage]);
        s.control.Add(s.gain);
        StampCurrent(circuit, s.output.Nodes(), -s.gain * s.linearisedAt);
    }
    g = std::min(g, gmax);
    if (circuit.options.hacks.latestConvergenceHacks) g += circuit.options.gmin;
    s.conductance = g;

    const Real current = circuit.init == Init::Transient ? g * vsw : previous.CurrentAt(vsw);
    const Companion inductor = SeriesInductance(circuit, s, current);
    const Real seriesVoltage = inductor.current + model.vser;
    const Real resistance = inductor.conductance + 1 / g;
    s.branch = {1 / resistance, seriesVoltage / resistance};
    circuit.state0[base + kSeriesVoltage] = seriesVoltage;
    circuit.state0[base + kSeriesResistance] = resistance;
    circuit.state0[base + kConductance] = s.branch.conductance;
    circuit.state0[base + kCurrent] = s.branch.current;
    s.output.Load(circuit, s.branch);
}

class VoltageSwitchDevice final : public Device<VoltageSwitch> {
public:
    VoltageSwitchDevice() : Device(kInstanceParams, kModelParams) {}

    void Setup(Circuit& circuit) override {
        for (VoltageSwitchModel& model : Models()) model.Complete(circuit);
        for (VoltageSwitch& s : Instances()) {
            circuit.topology.RecordConnection(s.node[kPositive], s.node[kNegative]);
            circuit.topology.RecordSingleConnection(s.node[kControlPositive]);
            circuit.topology.RecordSingleConnection(s.node[kControlNegative]);
            s.output = {circuit, s.node[kPositive], s.node[kNegative]};
            if (s.model->law.IsSmooth()) {
                s.control = {circuit,
                             {s.node[kPositive], s.node[kNegative]},
                             {s.node[kControlPositive], s.node[kControlNegative]}};
            }
            s.stateBase = circuit.ReserveStates(kStateCount, s);
        }
    }

    /// The control pins only sense a voltage.
    bool ConductsAt(int, int terminal) const override { return terminal < kControlPositive; }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (VoltageSwitch& s : Instances()) LoadSwitch(circuit, s);
    }

    void ClearOffFlags() override {
        for (VoltageSwitch& s : Instances()) s.startsOn = false;
    }

    void Accept(Circuit& circuit) override {
        for (VoltageSwitch& s : Instances()) {
            s.acceptedControl = ControlVoltage(circuit, s) - s.model->law.Threshold();
        }
    }

    void AcLoad(Circuit&) override {
        for (const VoltageSwitch& s : Instances()) {
            s.output.Add(s.branch.conductance);
            if (s.model->law.IsSmooth()) s.control.Add(s.acGain);
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const VoltageSwitch& s : Instances()) {
            if (s.model->noiseless) continue;
            noise.Add(s,
                      ThermalNoise(circuit, s.node[kPositive], s.node[kNegative], s.conductance));
        }
    }

    std::span<const Probe> Probes() const override { return kProbes; }

private:
    Real Current(const Circuit& circuit, const VoltageSwitch& s, int) const override {
        const Real control = ControlVoltage(circuit, s) - s.linearisedAt;
        return -s.branch.CurrentAt(SwitchVoltage(circuit, s)) - s.gain * control;
    }

    Complex AcCurrent(const Circuit& circuit, const VoltageSwitch& s, int) const override {
        const Complex vsw = circuit.AcVoltage(s.node[kPositive], s.node[kNegative]);
        const Complex vc = circuit.AcVoltage(s.node[kControlPositive], s.node[kControlNegative]);
        return -s.branch.conductance * vsw - s.acGain * vc;
    }

    Real Energy(const Circuit& circuit, const VoltageSwitch& s) const override {
        const Real current = Current(circuit, s, 0);
        return 0.5 * s.model->lser * current * current;
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeVoltageSwitchDevice() {
    return std::make_unique<VoltageSwitchDevice>();
}

}  // namespace vorna::VORNA_SOLVER
