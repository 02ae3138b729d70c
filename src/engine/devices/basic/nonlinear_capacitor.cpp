/*
 * Models a capacitor by an expression for its charge, which may depend on its own voltage and on
 * other quantities of the circuit. Load linearises the charge, integrates it into a current and
 * stamps the result, with own taking the slope over the capacitor's voltage and others the
 * remaining slopes. ClaimBranches must run before Setup, which binds the expression and builds the
 * stamps from it. The AC methods use the slopes that the last linearisation left in the bound
 * expression, so an operating point has to be loaded first.
 */
#include "engine/devices/basic/nonlinear_capacitor.h"

#include "engine/core/device/device.h"
#include "engine/devices/basic/expression_stamp.h"

namespace vorna::VORNA_SOLVER {
namespace {

// The bound charge and the integrated states are those of a single capacitor. The factor m enters
// when the current and the stamps are formed.
struct Capacitor : InstanceOf<> {
    std::optional<BehavioralExpression> chargeText;
    Given<Real> ic;
    Real m;

    std::optional<BoundExpression> charge;
    ConductanceStamp own;
    ExpressionStamp others;
    Real current;  ///< of all m, in the last load
};

void Ignore(ParamValue& value, std::string_view name) {
    value.Vector();
    value.Log().LogErrorPrintf("Ignoring %s for arbitrary capacitance device.\n", name);
}

constexpr Param<Capacitor> kParams[] = {
    {"q", &Capacitor::chargeText},
    {"ic", &Capacitor::ic},
    {"m mfact mfactor", &Capacitor::m, 1},
    {"capacitance", [](Capacitor&, ParamValue& value) { Ignore(value, "capacitance"); }},
    {"w", [](Capacitor&, ParamValue& value) { Ignore(value, "width"); }},
    {"l", [](Capacitor&, ParamValue& value) { Ignore(value, "length"); }},
    {"rser", [](Capacitor&, ParamValue& value) { Ignore(value, "Rser"); }},
    {"lser", [](Capacitor&, ParamValue& value) { Ignore(value, "Lser"); }},
    {"rpar", [](Capacitor&, ParamValue& value) { Ignore(value, "Rpar"); }},
    {"cpar", [](Capacitor&, ParamValue& value) { Ignore(value, "Cpar"); }},
    {"rlshunt", [](Capacitor&, ParamValue& value) { Ignore(value, "Rlshunt"); }},
    {"temp", [](Capacitor&, ParamValue& value) { Ignore(value, "temp"); }},
    {"tc", [](Capacitor&, ParamValue& value) { Ignore(value, "tc"); }},
    {"v irms mtbf pppkg", Ignored::Number},
    {"mfg pn type", Ignored::Text},
    {"noiseless", Ignored::Flag},
};

/// A charge that depends on time itself may change by only so much in one step.
Real StepForTimeDependence(const Circuit& circuit, Capacitor& capacitor) {
    // The field first is the rate of change over time with the voltage held. With reltol = 1e-3, a
    // charge of 1 nC well above chgtol and a rate of 1 uC/s, the step is 20 * 1e-3 * 1e-9 / 1e-6 =
    // 20 us. A rate of zero makes the quotient infinite, which sets no limit.
    const auto charge =
        capacitor.charge->EvaluateOverTime(circuit, circuit.Voltage(capacitor.own.Nodes()));
    const Real step = 20 * circuit.options.reltol *
                      (circuit.options.chgtol + std::abs(charge.value)) / std::abs(charge.first);
    // A limit this close to the smallest step is dropped, so that a jump of the charge in time
    // does not grind the simulation down to deltaMin.
    return step > 10 * circuit.deltaMin ? step : kInfinity;
}

class NonlinearCapacitorDevice final : public Device<Capacitor> {
public:
    NonlinearCapacitorDevice() : Device(kParams) {}

    void ClaimBranches(Circuit& circuit) override {
        for (const Capacitor& capacitor : Instances()) {
            // Setup dereferences chargeText without a test, so a card without a charge must be
            // stopped here.
            if (!capacitor.chargeText)
                FatalError("%s: Trouble parsing charge expression",
                           DisplayInstanceName(capacitor.name));
            BoundExpression::ClaimBranches(circuit, *capacitor.chargeText);
        }
    }

    void Setup(Circuit& circuit) override {
        for (Capacitor& capacitor : Instances()) {
            // The charge is bound first because the stamp for the other quantities is built from
            // it.
            capacitor.charge.emplace(circuit, capacitor.name, *capacitor.chargeText,
                                     ExpressionRole{"non-linear capacitor", true});
            capacitor.own = {circuit, capacitor.node[0], capacitor.node[1]};
            capacitor.others = {circuit, capacitor.own.Nodes(), *capacitor.charge};
            capacitor.stateBase = circuit.ReserveStates(2, capacitor);
            // A capacitor carries no current at DC, so each terminal is recorded by itself and the
            // two do not count as connected through it.
            circuit.topology.RecordSingleConnection(capacitor.node[0]);
            circuit.topology.RecordSingleConnection(capacitor.node[1]);
        }
    }

    void GetIc(Circuit& circuit) override {
        // Without an ic on the card the capacitor starts from the voltage of the solution at hand.
        for (Capacitor& capacitor : Instances())
            capacitor.ic.SetDefault(circuit.Voltage(capacitor.own.Nodes()));
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        // Where no charges are needed, nothing is stamped and the capacitor is an open circuit.
        if (!circuit.NeedsCharges()) return;
        for (Capacitor& capacitor : Instances()) {
            BoundExpression& charge = *capacitor.charge;
            const bool starts = circuit.uic && circuit.AtInitialConditionPoint();
            // At the initial point under uic the node voltages are not yet meaningful, so the
            // charge is linearised at ic.
            const Real x = starts ? *capacitor.ic : circuit.Voltage(capacitor.own.Nodes());
            capacitor.current = capacitor.m * ChargeCurrent(circuit, capacitor.stateBase,
                                                            charge.Linearise(circuit, x));

            const Real rate = capacitor.m * circuit.integrator.ag0;
            // The part of the charge that the slopes already account for at this iterate. Taking
            // rate times it from the current leaves the constant source of the companion. For 1 uF
            // at 2 V with m = 1 and ag0 = 1e6, the conductance is 1 S and the source is the
            // current less 2 A.
            const Real carried =
                charge.SlopeOverX() * x + capacitor.others.Carried(circuit, charge);
            capacitor.own.Load(circuit,
                               {rate * charge.SlopeOverX(), capacitor.current - rate * carried});
            // This adds slopes alone, as the constant source for these quantities has gone into
            // own through Carried. The two calls therefore belong together.
            capacitor.others.Add(charge, rate);
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (Capacitor& capacitor : Instances()) {
            TruncationError(circuit, capacitor.stateBase, step);
            circuit.LimitStep(step, StepForTimeDependence(circuit, capacitor), capacitor);
        }
    }

    void Advance(Circuit& circuit) override {
        for (Capacitor& capacitor : Instances()) capacitor.charge->Advance(circuit);
    }

    void AcLoad(Circuit& circuit) override {
        for (const Capacitor& capacitor : Instances()) {
            // The stamps match those of Load, with jw taking the place of ag0. No source is
            // needed, because the small-signal equations are linear.
            const Complex rate(0, capacitor.m * circuit.omega);
            capacitor.own.Add(rate * capacitor.charge->SlopeOverX());
            capacitor.others.Add(*capacitor.charge, rate);
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

private:
    Real Current(const Circuit&, const Capacitor& capacitor, int) const override {
        return capacitor.current;
    }

    // Sums the charge phasor over all the slopes before multiplying by jwm. A slope of 1 uF at 1 V
    // and omega = 1000 gives 1 mA, a quarter period ahead of the voltage.
    Complex AcCurrent(const Circuit& circuit, const Capacitor& capacitor, int) const override {
        const Complex charge =
            capacitor.charge->SlopeOverX() * circuit.AcVoltage(capacitor.own.Nodes()) +
            capacitor.others.AcCarried(circuit, *capacitor.charge);
        return Complex(0, capacitor.m * circuit.omega) * charge;
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeNonlinearCapacitorDevice() {
    return std::make_unique<NonlinearCapacitorDevice>();
}

}  // namespace vorna::VORNA_SOLVER
