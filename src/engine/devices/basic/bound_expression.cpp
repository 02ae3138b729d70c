/*
 * Evaluates an expression with values taken from the circuit. The constructor sorts the
 * expression's variables into circuit unknowns, probed currents and the quantities time, temp and
 * x, and records for each the index at which the expression expects it. Before an evaluation,
 * Arguments writes the present values into the shared buffer arguments_. The evaluating methods
 * differ in the solution vector they read and in the time step they describe to the expression.
 * Linearise also fills slopes_, which the device then reads once for each unknown.
 */
#include "engine/devices/basic/bound_expression.h"

#include <algorithm>

#include "base/text.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {
namespace {

using Kind = ExpressionVariable::Kind;

/// Expressions can name only this many of a device's currents.
constexpr int kNameableProbes = 4;

// The index goes to CurrentAt later, so it has to follow the order of Probes(). A label past the
// fourth probe counts as unknown, even if the device has it.
int FindDeviceCurrentProbe(const DeviceDescriptor& device, const ExpressionVariable& current,
                           std::string_view owner) {
    const std::span<const Probe> probes = device.Probes();
    for (int i = 0; i < std::min<int>(probes.size(), kNameableProbes); ++i) {
        if (EqualsNoCase(probes[i].label, current.label)) return i;
    }
    FatalError("%s: Unknown device current, %s, called", DisplayInstanceName(owner),
               DisplayInstanceName(current.Written()));
}

ExpressionStep StepOf(const Circuit& circuit) {
    return {.transient = circuit.IsTransient(),
            .time = static_cast<double>(circuit.time),
            .delta = static_cast<double>(circuit.delta),
            .predicting = circuit.init == Init::Predict};
}

}  // namespace

// The returned equation is dropped, since only the request matters here. BindCurrent asks again by
// the same name and then uses the answer.
void BoundExpression::ClaimBranches(Circuit& circuit, const BehavioralExpression& expression) {
    for (const ExpressionVariable& variable : expression.Variables()) {
        if (variable.kind == Kind::kDeviceCurrent) circuit.FindBranchEquation(variable.name);
    }
}

// The buffers take their size from expression_, because the parameter has been moved from by then.
// This relies on expression_ being declared before them in the class. Both buffers start at zero.
BoundExpression::BoundExpression(Circuit& circuit, std::string_view owner,
                                 BehavioralExpression expression, ExpressionRole role)
    : expression_(std::move(expression)),
      arguments_(expression_.Variables().size()),
      slopes_(arguments_.size()) {
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        const ExpressionVariable& variable = expression_.Variables()[i];
        switch (variable.kind) {
            case Kind::kNodeVoltage:
                unknowns_.push_back({circuit.nodes.FindOrAdd(variable.name), i});
                circuit.topology.RecordSingleConnection(unknowns_.back().node);
                break;
            case Kind::kDeviceCurrent: BindCurrent(circuit, owner, i); break;
            case Kind::kQuantity: BindQuantity(owner, role, i); break;
        }
    }
}

/// The argument for a device that was left out as shorted is never written, and so stays 0.
void BoundExpression::BindCurrent(Circuit& circuit, std::string_view owner, std::size_t variable) {
    const ExpressionVariable& current = expression_.Variables()[variable];
    // A branch equation is preferred over a probe because its current is an unknown of the matrix,
    // so that the expression's slope over it can be loaded. Node 0 means that there is none.
    if (const Node branch = circuit.FindBranchEquation(current.name)) {
        unknowns_.push_back({branch, variable});
        return;
    }
    if (const std::optional<InstanceRef> instance = circuit.devices.FindDevice(current.name)) {
        const int probe = FindDeviceCurrentProbe(*instance->device, current, owner);
        probedCurrents_.push_back({*instance, probe, variable});
    } else if (!circuit.deck.IsShortedDevice(current.name)) {
        FatalError("%s calls unknown device named %s", DisplayInstanceName(owner),
                   current.Written());
    }
    // Only probed and shorted devices get here, as a current with a branch equation has already
    // returned.
    expression_.MarkExpressionVariable(variable);
}

void BoundExpression::BindQuantity(std::string_view owner, ExpressionRole role,
                                   std::size_t variable) {
    const std::string& name = expression_.Variables()[variable].name;
    if (name == "time") {
        time_ = variable;
    } else if (name == "temp") {
        // An x in an expression whose role has none falls through to the fatal error below.
        temperature_ = variable;
    } else if (name == "x" && role.hasX) {
        x_ = variable;
    } else {
        FatalError("%s: Unknown quantity in %s: %s", DisplayInstanceName(owner), role.name, name);
    }
}

// The returned span views arguments_, so the next call overwrites it. The solution vector supplies
// the unknowns only; probed currents come from the device itself, whichever vector is passed.
std::span<const double> BoundExpression::Arguments(const Circuit& circuit,
                                                   std::span<const Real> solution, Real x,
                                                   Real time) {
    const auto set = [this](std::size_t variable, Real value) {
        arguments_[variable] = static_cast<double>(value);
    };
    for (const auto& [node, variable] : unknowns_) set(variable, solution[node]);
    for (const auto& [instance, probe, variable] : probedCurrents_) {
        set(variable, instance.device->CurrentAt(circuit, instance.index, probe));
    }
    if (time_) set(*time_, time);
    // Expressions see degrees Celsius: 300.15 K becomes 27.
    if (temperature_) set(*temperature_, circuit.temp - kZeroCelsius);
    if (x_) set(*x_, x);
    return arguments_;
}

Real BoundExpression::Evaluate(const Circuit& circuit, Real x) {
    return expression_.Evaluate(Arguments(circuit, circuit.rhsOld, x, circuit.time),
                                StepOf(circuit));
}

Real BoundExpression::EvaluateAtNewSolution(const Circuit& circuit, Real x) {
    ExpressionStep step = StepOf(circuit);
    step.predicting = false;
    return expression_.Evaluate(Arguments(circuit, circuit.rhs, x, circuit.time), step);
}

Real BoundExpression::EvaluateWithinStep(const Circuit& circuit, std::span<const Real> start,
                                         std::span<const Real> end, Real share) {
    // A share of 0 gives the start of the step and 1 its end. With time 10, delta 2 and share 0.25
    // this is 8.5.
    const Real time = circuit.time - (1 - share) * circuit.delta;
    // This call fills every argument, and the loop then replaces the unknowns by interpolated
    // values. In the other order the iterate would overwrite them.
    Arguments(circuit, circuit.rhsOld, 0, time);
    for (const auto& [node, variable] : unknowns_) {
        arguments_[variable] = static_cast<double>(start[node] + share * (end[node] - start[node]));
    }
    ExpressionStep step = StepOf(circuit);
    step.time = static_cast<double>(time);
    step.predicting = false;
    return expression_.Evaluate(arguments_, step);
}

BehavioralExpression::TimeDerivatives BoundExpression::EvaluateOverTime(const Circuit& circuit,
                                                                        Real x) {
    return expression_.EvaluateWithTimeDerivatives(
        Arguments(circuit, circuit.rhsOld, x, circuit.time), StepOf(circuit));
}

// The slopes stay until the next call, since the other evaluations write only the arguments.
Real BoundExpression::Linearise(const Circuit& circuit, Real x) {
    return expression_.EvaluateWithDerivatives(Arguments(circuit, circuit.rhsOld, x, circuit.time),
                                               slopes_, StepOf(circuit));
}

void BoundExpression::Advance(const Circuit& circuit) {
    expression_.AdvanceState(static_cast<double>(circuit.time),
                             static_cast<double>(circuit.options.reltol),
                             static_cast<double>(circuit.options.vntol));
}

}  // namespace vorna::VORNA_SOLVER
