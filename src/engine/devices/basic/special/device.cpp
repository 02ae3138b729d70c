// The special-function device: its parameter table, its probes and the slots that walk its
// instances.
#include "engine/devices/basic/special/instance.h"
#include "engine/devices/basic/special/load_pass.h"
#include "engine/devices/basic/special/slots.h"
#include "engine/devices/basic/special/special_function.h"
#include "engine/devices/basic/special/steady_state.h"

namespace vorna::VORNA_SOLVER {
namespace {

using special::Kind;
using special::SpecialInstance;
using special::SpecialModel;
using A = SpecialInstance;

// Gives the member the value in rad/s of a frequency entered in hertz: mark=1000 is kept as about
// 6283.2. Code that reads `mark` or `space` must not apply 2π again.
template <Given<Real> A::*member>
void SetAngularFrequency(A& a, ParamValue& value) {
    (a.*member).Give(kTwoPi * value.Number());
}

// Binds each netlist name to its member; an entry with two words, such as "rout roff", offers two
// spellings of one parameter. The current pair is normalised by sign: idischarge ends up zero or
// negative and icharge zero or positive, whichever sign was entered, so 2m and -2m both give an
// idischarge of -2m.
constexpr Param<A> kParams[] = {
    {"ref", &A::ref},
    {"rout roff", &A::rout},
    {"cout", &A::cout},
    {"rlow", &A::rlow},
    {"rhigh", &A::rhigh},
    {"iout", &A::iout},
    {"isink", &A::isink},
    {"isource isrc", &A::isource},
    {"g", &A::g},
    {"vlow", &A::vlow},
    {"vhigh", &A::vhigh},
    {"tau", &A::tau},
    {"trise", &A::trise},
    {"tfall", &A::tfall},
    {"gbw", &A::gbw},
    {"avol", &A::avol},
    {"ic", &A::ic},
    {"minon", &A::minon},
    {"minoff", &A::minoff},
    {"maxon", &A::maxon},
    {"td", &A::td},
    {"vt", &A::vt},
    {"vh", &A::vh},
    {"rclamp", &A::rclamp},
    {"invburst", &A::invburst},
    {"invgo", &A::invgo},
    {"vtgo", &A::vtgo},
    {"vhgo", &A::vhgo},
    {"ttol", &A::ttol},
    {"reciprocal", &A::reciprocal},
    {"linear", &A::linear},
    {"duty", &A::duty},
    {"table tbl", &A::table},
    {"nobreak", &A::nobreak},
    {"areset", &A::areset},
    {"mark", SetAngularFrequency<&A::mark>},
    {"space", SetAngularFrequency<&A::space>},
    {"vextres", &A::vextres},
    {"idischarge", [](A& a, ParamValue& value) { a.idischarge.Give(-std::abs(value.Number())); }},
    {"icharge", [](A& a, ParamValue& value) { a.icharge.Give(std::abs(value.Number())); }},
    {"vtcap", &A::vtcap},
    {"vhcap", &A::vhcap},
    {"tripdt", &A::tripdt},
    {"cycles", &A::cycles},
    {"clkoffset slope", &A::slope},
    {"verr", &A::verr},
    {"freqmult", &A::freqmult},
    {"crowbar", &A::crowbar},
    {"vtcrow", &A::vtcrow},
    {"vhcrow", &A::vhcrow},
    {"offset", &A::offset},
    {"pseudo", &A::pseudo},
    {"foldback", &A::foldback},
    {"ioffset", &A::ioffset},
    {"rmux", &A::rmux},
    {"powerup", &A::powerup},
    {"ibuck", &A::ibuck},
    {"fullduty", &A::fullduty},
    {"eaclk", &A::eaclk},
    {"burst", &A::burst},
    {"ierr", &A::ierr},
    {"en", &A::en},
    {"in", &A::in},
    {"enk", &A::enk},
    {"ink", &A::ink},
    {"incm", &A::incm},
    {"incmk", &A::incmk},
    {"forceon", &A::forceon},
};

// Positions in `kProbes`, so both lists must keep the same order. kI8 has no case of its own in
// `CarriesCurrentAt` and `Current` and is served by their default branches.
enum ProbeIndex { kI8, kI7, kI6, kI2, kI1 };

// The number after each name is the pin counted from zero: I8 belongs to pin 8, at index 7.
constexpr Probe kProbes[] = {
    {"I8", 7}, {"I7", 6}, {"I6", 5}, {"I2", 1, Probe::kNone, false}, {"I1", 0, Probe::kNone, false},
};

/// The expressions that an instance holds, for the slots that treat them alike.
template <class Function>
void ForEachExpression(const A& a, Function function) {
    for (const special::ExpressionMember& member : special::kExpressionMembers) {
        // An expression that was not given is an empty optional and is skipped, so the callback
        // can rely on a real one.
        if (a.*member.given) function(*(a.*member.given));
    }
}

// Most slots only loop over the instances and pass each to a function in `special`. The current
// probes compute nothing anew about the kind: they rebuild currents from the state vector and from
// the fields that the last load left in the instance, so they describe that load and must change
// together with its stamps.
class SpecialFunctionDevice final : public Device<A> {
public:
    SpecialFunctionDevice() : Device(kParams) {}

    void ClaimBranches(Circuit& circuit) override {
        for (const A& a : Instances()) {
            // Walks the same table that set-up uses, so branches are claimed in the order in which
            // the expressions are bound.
            ForEachExpression(a, [&](const BehavioralExpression& expression) {
                BoundExpression::ClaimBranches(circuit, expression);
            });
        }
    }

    void Setup(Circuit& circuit) override {
        for (SpecialModel& model : Models()) {
            // The kinds of all models are settled before the first instance is set up. A name that
            // needs `extraSpecialFunctions` comes back as kNone without that option, and so ends
            // in the same error as a misspelt one.
            model.kind =
                special::LookupSpecialFunction(model.name, circuit.options.extraSpecialFunctions);
            if (model.kind == Kind::kNone) {
                FatalError("Unknown special function name: \"%s\"", model.name);
            }
        }
        for (A& a : Instances()) special::SetUpSpecialInstance(circuit, a);
    }

    void CollectSteadyStateConditions(Circuit&, SteadyStateConditions& conditions) override {
        special::CollectSpecialConditions(Instances(), conditions);
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (A& a : Instances()) special::LoadSpecialInstance(circuit, a);
    }

    void ConvTest(Circuit& circuit) override {
        // Neither a DC solution nor the junction start has a previous time point that a shorter
        // step could move closer to.
        if (circuit.IsDc() || circuit.init == Init::Junction) return;
        for (const A& a : Instances()) {
            // Iterating cannot help: only a shorter step can.
            if (special::SpecialInstanceStepsAcrossTransition(circuit, a)) {
                circuit.RejectStep(a);
                // One offending instance is enough, since the whole circuit repeats the step.
                return;
            }
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        special::TruncateSpecialInstances(circuit, Instances(), step);
    }

    void Accept(Circuit& circuit) override {
        for (A& a : Instances()) special::AcceptSpecialInstance(circuit, a);
    }

    void Advance(Circuit& circuit) override {
        for (A& a : Instances()) {
            for (const special::ExpressionMember& member : special::kExpressionMembers) {
                // Only expressions that set-up has bound have anything to advance; the other
                // optionals are empty.
                if (a.bound.*member.bound) (a.bound.*member.bound)->Advance(circuit);
            }
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const A& a : Instances()) special::AcLoadSpecialInstance(circuit, a);
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const A& a : Instances()) special::AddSpecialNoise(circuit, a, noise);
    }

    std::span<const Probe> Probes() const override { return kProbes; }

    bool CarriesCurrentAt(int index, int probe) const override {
        const A& a = Instances()[index];
        switch (probe) {
            case kI7: return a.Connected(7);
            case kI6: return a.Connected(6);
            // Pins 1 and 2 are reported only for the oscillator, matching the cases in `Current`.
            // Pin 8 takes the default, as the common return of the others.
            case kI2: return a.kind == Kind::kOscillator && a.Connected(2);
            case kI1: return a.kind == Kind::kOscillator && a.Connected(1);
            default: return true;
        }
    }

private:
    /// The current into an output pin, from what the last load stamped there.
    static Real OutputCurrent(const Circuit& circuit, const A& a, int pin) {
        using namespace special;
        const bool seven = pin == 7;
        // The drive fraction and the clamp sign are the ones that `LoadOutputStage` stored, so the
        // sum below repeats its stamps instead of deciding again.
        const Real x = circuit.state0[a.stateBase + (seven ? kDrive7 : kDrive6)];
        const int clamp =
            static_cast<int>(circuit.state0[a.stateBase + (seven ? kClamp7 : kClamp6)]);
        // The stage is a Norton source whose conductance and current both move linearly with x:
        // glow and ilow at x = 0, glow + gdiff and ilow + idiff at x = 1.
        Real g = x * a.gdiff + a.glow + (seven ? a.gmuxStamped : 0);
        Real i = x * a.idiff + a.ilow;
        if (clamp != 0) {
            g += a.gclamp;
            // Together with the line above this adds gclamp * (v - level). With vhigh = 5, v = 5.2
            // and gclamp = 1, the upper clamp contributes 0.2 A.
            i += (clamp > 0 ? a.vhigh : a.vlow) * a.gclamp;
        }
        const Real v = circuit.Voltage(a.Pin(pin), a.Pin(8));
        Real current = g * v - i;
        if (seven) {
            // Pin 7 uses the companion conductance and current that the load kept for its
            // capacitor; pin 6 reads the capacitor current from the slot after its charge.
            current += a.capGeq7 * v + a.capCeq7;
            if (a.powered) current -= a.ioffset;
        } else {
            current += circuit.state0[a.stateBase + kCharge6 + 1];
        }
        return current;
    }

    Real Current(const Circuit& circuit, const A& a, int probe) const override {
        switch (probe) {
            case kI7: return a.Connected(7) ? OutputCurrent(circuit, a, 7) : 0;
            case kI6: return a.Connected(6) ? OutputCurrent(circuit, a, 6) : 0;
            case kI2:
                // Pin 2 is seen as 0.01 S towards a level `vextres` above pin 8: at 5 V with
                // vextres = 4 the current is 10 mA.
                return a.kind == Kind::kOscillator && a.Connected(2)
                           ? 0.01 * circuit.Voltage(a.Pin(2), a.Pin(8)) - 0.01 * a.vextres
                           : 0;
            case kI1: return a.kind == Kind::kOscillator && a.Connected(1) ? -a.ctCurrent : 0;
            default:
                // Pin 8 returns what the other four probes carry, so the five currents sum to
                // zero. The recursion ends there, because those four have cases of their own.
                return -(Current(circuit, a, kI7) + Current(circuit, a, kI6) +
                         Current(circuit, a, kI2) + Current(circuit, a, kI1));
        }
    }

    Complex AcCurrent(const Circuit& circuit, const A& a, int probe) const override {
        const Complex jwc{0, a.cout * circuit.omega};
        const auto output = [&](int pin) -> Complex {
            if (!a.Connected(pin)) return 0;
            const Complex v = circuit.AcVoltage(a.Pin(pin), a.Pin(8));
            // g6Total and g7Total hold the clamp and Norton conductances of the last load but not
            // the capacitor, which joins here as jωC. With cout = 1n and omega = 1e6 it adds 1 mS.
            Complex current = v * ((pin == 7 ? a.g7Total : a.g6Total) + jwc);
            if (pin == 7 && a.kind == Kind::kOta) {
                current += a.gmInput * circuit.AcVoltage(a.Pin(1), a.Pin(2));
                // With both multiplier pins on one node their difference is zero and the term has
                // nothing to add.
                if (a.Pin(3) != a.Pin(4)) {
                    current += a.gmMultiplier * circuit.AcVoltage(a.Pin(4), a.Pin(3));
                }
                // `LoadOutput` does not count this conductance in g7Total, so it is added
                // separately.
                if (a.gmux != 0) current += a.gmuxStamped * v;
            } else if (pin == 7 && a.kind == Kind::kVaristor) {
                current += a.gmInput * circuit.AcVoltage(a.Pin(1), a.Pin(2));
            }
            return current;
        };
        switch (probe) {
            case kI7: return output(7);
            case kI6: return output(6);
            // Only the two outputs carry AC current here, so pin 8 returns their sum and the
            // probes I2 and I1 read zero.
            case kI8: return -(output(7) + output(6));
            default: return 0;
        }
    }
};

}  // namespace

// The class has internal linkage, so code outside this file obtains the device through this
// function.
std::unique_ptr<DeviceDescriptor> MakeSpecialFunctionDevice() {
    return std::make_unique<SpecialFunctionDevice>();
}

}  // namespace vorna::VORNA_SOLVER
