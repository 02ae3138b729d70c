/*
 * Models a switch whose conductance follows the current of another branch. That branch is looked
 * up first, since set-up builds the small-signal stamp on its equation, and the models' laws are
 * settled before the instances ask whether they are smooth. Each load chooses an on or off state,
 * then a conductance, from the controlling current of the previous solution, and stamps that
 * conductance alone. Both values go into state0, where small-signal loads find them again, while
 * the AC load, noise and probes use what the last load left in the instance.
 */
#include "engine/devices/semiconductor/switches/current_switch.h"

#include "engine/core/device/device.h"
#include "engine/devices/semiconductor/switches/switch_law.h"

namespace vorna::VORNA_SOLVER {
namespace {

enum Terminal { kPositive, kNegative };
// kOn holds 1 or 0 and carries the hysteresis from one load to the next; kConductance lets a
// small-signal load reuse the operating point's value.
enum State { kOn, kConductance, kStateCount };

struct CurrentSwitchModel : ModelHead {
    SwitchCard card;
    SwitchLaw law;  ///< settled by set-up
};

using M = CurrentSwitchModel;

constexpr Param<CurrentSwitchModel> kModelParams[] = {
    {"csw", SetSwitchKind<M, false>},
    {"iswitch", SetSwitchKind<M, true>},
    {"it", ReadSwitchCard<M, &SwitchCard::threshold>},
    {"ih", ReadSwitchCard<M, &SwitchCard::hysteresis>},
    {"ion", ReadSwitchCard<M, &SwitchCard::on>},
    {"ioff", ReadSwitchCard<M, &SwitchCard::off>},
    {"ron", ReadSwitchCard<M, &SwitchCard::ron>},
    {"roff", ReadSwitchCard<M, &SwitchCard::roff>},
};

struct CurrentSwitch : InstanceOf<CurrentSwitchModel> {
    std::string controlName;
    // Decides the state in the Junction and Fix phases only; elsewhere the current or the stored
    // state does.
    bool startsOn;

    Node control;  ///< the branch whose current it follows
    ConductanceStamp output;
    TransconductanceStamp gain;  ///< of a smooth switch, in small-signal analyses only

    // As of the last load.
    Real conductance;
    // Taken at the voltage across the switch in the last load, so it is zero where that voltage
    // is.
    Real acGain;  ///< ∂i/∂ic, which the iteration goes without
};

constexpr Param<CurrentSwitch> kInstanceParams[] = {
    {"control",
     [](CurrentSwitch& s, ParamValue& value) { s.controlName = value.Cursor().InstanceName(); }},
    {"on", ReadStartsOn<CurrentSwitch>},
    {"off", ReadStartsOff<CurrentSwitch>},
};

/// 1 for on, 0 for off; a smooth switch keeps whatever it had.
Real ChooseState(Circuit& circuit, const CurrentSwitch& s, Real ic) {
    const SwitchLaw& law = s.model->law;
    const int slot = s.stateBase + kOn;
    if (circuit.init == Init::Junction || circuit.init == Init::Fix) return s.startsOn ? 1 : 0;
    if (circuit.init == Init::SmallSignal || law.IsSmooth()) return circuit.state0[slot];
    // The first load of a time point goes by the state at the previous time point; later
    // iterations go by the one the last iteration stored.
    const bool fromAccepted = circuit.init == Init::Transient || circuit.init == Init::Predict;
    const Real reference = fromAccepted ? circuit.state1[slot] : circuit.state0[slot];
    const Real u = ic - law.Threshold();
    // Within the band, edges included, the switch stays as it was. With a threshold of 1 and a
    // hysteresis of 0.2, a current of 1.3 turns it on, 0.7 turns it off, and 1.1 changes nothing.
    const Real next = u > law.Hysteresis() ? 1 : u < -law.Hysteresis() ? 0 : reference;
    // Only a flip between two iterations is reported; one against the last time point is the
    // ordinary course of a transient.
    if (!fromAccepted && next != reference) circuit.StateChanged(s);
    return next;
}

Real ChooseConductance(const Circuit& circuit, const CurrentSwitch& s, Real on, Real ic) {
    const SwitchLaw& law = s.model->law;
    // In the two starting phases a smooth switch too takes one of its end conductances, as no
    // useful controlling current need exist yet.
    const bool byState =
        circuit.init == Init::Junction || circuit.init == Init::Fix || !law.IsSmooth();
    if (circuit.init == Init::SmallSignal) return circuit.state0[s.stateBase + kConductance];
    // Comparing exactly is sound, as ChooseState itself sets nothing but 1 and 0.
    if (byState) return on == 1 ? law.Gon() : law.Goff();
    return law.Conductance(ic - law.Threshold());
}

class CurrentSwitchDevice final : public Device<CurrentSwitch> {
public:
    CurrentSwitchDevice() : Device(kInstanceParams, kModelParams) {}

    void ClaimBranches(Circuit& circuit) override {
        for (CurrentSwitch& s : Instances()) {
            s.control = circuit.FindBranchEquation(s.controlName);
            // A zero index means that no such branch was found; going on would tie the switch to
            // ground's entry.
            if (!s.control) {
                FatalError("%s: Unknown controlling source %s", DisplayInstanceName(s.name),
                           DisplayInstanceName(s.controlName));
            }
        }
    }

    void Setup(Circuit& circuit) override {
        for (CurrentSwitchModel& model : Models()) {
            model.law = {model.card, model, kCurrentControlledTexts, 1e-3, circuit.options.gmin};
        }
        for (CurrentSwitch& s : Instances()) {
            circuit.topology.RecordConnection(s.node[kPositive], s.node[kNegative]);
            s.output = {circuit, s.node[kPositive], s.node[kNegative]};
            // The control's column is a branch equation, so the gain multiplies a current. AcLoad
            // tests the same condition before it uses this stamp.
            if (s.model->law.IsSmooth()) s.gain = {circuit, s.output.Nodes(), {s.control, kGround}};
            s.stateBase = circuit.ReserveStates(kStateCount, s);
        }
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (CurrentSwitch& s : Instances()) {
            // The controlling current comes from the previous solution, so the conductance lags it
            // by one iteration.
            const Real ic = circuit.rhsOld[s.control];
            const Real on = ChooseState(circuit, s, ic);
            s.conductance = ChooseConductance(circuit, s, on, ic);
            const SwitchLaw& law = s.model->law;
            // The current is g v, so its derivative by the controlling current is (d ln g / d ic)
            // g v. A logarithmic slope of 2 per ampere, 0.1 S and 5 V give a gain of 1.
            s.acGain = law.LogSlope(ic - law.Threshold()) * s.conductance *
                       circuit.Voltage(s.output.Nodes());
            circuit.state0[s.stateBase + kOn] = on;
            circuit.state0[s.stateBase + kConductance] = s.conductance;
            // The line through the origin is the whole law at a fixed conductance, so no current
            // source goes with it.
            s.output.Add(s.conductance);
        }
    }

    void ClearOffFlags() override {
        for (CurrentSwitch& s : Instances()) s.startsOn = false;
    }

    void AcLoad(Circuit&) override {
        for (const CurrentSwitch& s : Instances()) {
            s.output.Add(s.conductance);
            if (s.model->law.IsSmooth()) s.gain.Add(s.acGain);
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const CurrentSwitch& s : Instances()) {
            noise.Add(s,
                      ThermalNoise(circuit, s.node[kPositive], s.node[kNegative], s.conductance));
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

private:
    Real Current(const Circuit& circuit, const CurrentSwitch& s, int) const override {
        return s.conductance * circuit.Voltage(s.output.Nodes());
    }

    Complex AcCurrent(const Circuit& circuit, const CurrentSwitch& s, int) const override {
        // The control is a branch equation, so its entry in the AC solution is a current, which
        // the gain turns into the switch's share.
        return s.conductance * circuit.AcVoltage(s.output.Nodes()) +
               s.acGain * circuit.AcVoltage(s.control);
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeCurrentSwitchDevice() {
    return std::make_unique<CurrentSwitchDevice>();
}

}  // namespace vorna::VORNA_SOLVER
