// The behavioural source: a voltage, current or resistance that is an expression, which may then
// pass through a transfer function.
#include <algorithm>

#include "engine/core/device/device.h"
#include "engine/devices/basic/controlled/controlled_sources.h"
#include "engine/devices/basic/controlled/source_output.h"
#include "engine/devices/basic/expression_stamp.h"
#include "engine/devices/basic/transfer/transfer.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct Source : InstanceOf<>, TransferParams {
    std::optional<BehavioralExpression> voltage, current, resistance;
    Given<Real> parallelResistance;
    Given<Real> ic;
    bool noJacobian;
    Real tripChange, tripTime;  ///< no step longer than the time may see a larger change

    std::optional<BoundExpression> expression;
    std::optional<Transfer> transfer;
    SourceOutput output;
    ExpressionStamp slopes;
    LinearResponse response;  ///< from the expression to the output, in the last load
    Real input;               ///< the expression's value then
    Real acceptedOutput;

    Real Output() const { return response.At(input); }
};

using Form = FrequencyTable::Form;

constexpr Param<Source> kParams[] = {
    {"v", &Source::voltage},
    {"i", &Source::current},
    {"r", &Source::resistance},
    {"rpar", &Source::parallelResistance},
    {"ic", &Source::ic},
    {"nojacob", &Source::noJacobian},
    {"tripdv", &Source::tripChange, 1},
    {"tripdt", &Source::tripTime, 1e-6},
    {"freq",
     [](Source& source, ParamValue& value) { value.ReadInto(source.frequencyTable.numbers); }},
    {"delay",
     [](Source& source, ParamValue& value) { value.ReadInto(source.frequencyTable.delay); }},
    {"mag", [](Source& source, ParamValue&) { source.frequencyTable.form = Form::Magnitude; }},
    {"db", [](Source& source, ParamValue&) { source.frequencyTable.form = Form::Decibels; }},
    {"r_i", [](Source& source, ParamValue&) { source.frequencyTable.form = Form::RealImaginary; }},
    {"rad", [](Source& source, ParamValue&) { source.frequencyTable.radians = true; }},
    {"deg", [](Source& source, ParamValue&) { source.frequencyTable.radians = false; }},
};

/// The expression of the output. A resistance becomes the current through it.
BehavioralExpression ExpressionOf(const Circuit& circuit, const Source& source) {
    const auto refuseIf = [&](bool condition, const char* format) {
        if (condition) FatalError(format, DisplayInstanceName(source.name));
    };
    if (source.resistance) {
        refuseIf(
            source.voltage || source.current,
            "%s: Neither 'V' nor 'I' can be defined for a behavioral source if R is specified");
        BehavioralExpression current = *source.resistance;
        current.AddNodeVoltageTerm(circuit.nodes[source.node[0]].name,
                                   circuit.nodes[source.node[1]].name);
        return current;
    }
    refuseIf(source.voltage && source.current,
             "%s: Only one of 'V' or 'I' can be defined for a behavioral source");
    refuseIf(!source.voltage && !source.current,
             "%s: One of 'V' or 'I' must be defined for a behavioral source");
    refuseIf(source.voltage && source.parallelResistance != 0,
             "%s: Parallel resistance is only allowed for behavioral current sources, not voltage "
             "sources");
    return source.voltage ? *source.voltage : *source.current;
}

Real ParallelConductance(const Circuit& circuit, const Source& source) {
    if (source.parallelResistance != 0) return 1 / source.parallelResistance;
    return source.resistance && !source.parallelResistance.given ? circuit.options.gmin : 0;
}

/// How far the output has gone over from its initial condition to its expression.
Real ShareOfExpression(const Circuit& circuit, const Source& source) {
    if (!source.ic.given) return 1;
    if (circuit.IsTransient())
        return std::clamp<Real>(circuit.time / circuit.icRampTime - 0.5, 0, 1);
    return circuit.mode == Mode::DcSweep && circuit.init != Init::Junction ? 1 : 0;
}

LinearResponse ResponseOf(const Circuit& circuit, Source& source) {
    const LinearResponse transfer =
        source.transfer ? source.transfer->Load(circuit) : LinearResponse();
    const Real share = ShareOfExpression(circuit, source);
    return {share * circuit.srcFact * transfer.gain, std::lerp(*source.ic, transfer.offset, share)};
}

Real ToleranceOf(const Circuit& circuit, const Source& source, Real a, Real b) {
    const TaskOptions& options = circuit.options;
    return (source.output.IsVoltage() ? options.vntol : options.abstol) +
           options.reltol * std::max(std::abs(a), std::abs(b));
}

bool HasConverged(const Circuit& circuit, Source& source, Real next) {
    const Real tolerance = ToleranceOf(circuit, source, next, source.Output());
    if (source.output.IsVoltage() && circuit.IsDc() && circuit.diagGmin < 1e-3) {
        const Real solved = circuit.NewVoltage(source.node[0], source.node[1]);
        if (std::abs(solved - next) > 100 * tolerance) return false;
    }
    return std::abs(next - source.Output()) <= tolerance;
}

/// Whether the step is too long for the change that the solve found. A stride of Gmin stepping or
/// relaxation, whose ties hold the nodes away from the circuit's own solution, is never so
/// rejected: its change is the ties', and only the stride that they have let go is the step's.
bool Trips(const Circuit& circuit, const Source& source, Real next) {
    return circuit.IsTransient() && circuit.diagGmin == 0 && !source.transfer &&
           source.tripChange != 0 && source.tripTime != 0 && circuit.delta > source.tripTime &&
           std::abs(next - source.acceptedOutput) >= source.tripChange;
}

/// How finely a jump is located within a step, as a share of the step.
constexpr Real kJumpPlacement = 0x1p-40;
/// How much steeper than its change over the whole step the solved output must change, where it
/// switches, for the step to count as crossing a jump.
constexpr Real kUnresolvedSteepness = 100;

struct OutputSwitch {
    Real share;  ///< of the step, where the output has gone half of its change
    /// Per share of the step, over the narrowest interval found to hold half `tripdv`, as a
    /// multiple of the change over the whole step.
    Real steepness;
    bool narrows;  ///< the change shrank below half `tripdv` with the interval that holds it
};

/// Where the output, on the course from `start` to `end`, gets half of the way from its accepted
/// value to the value that the solve found, by a change of at least `tripdv`.
std::optional<OutputSwitch> FindOutputSwitch(const Circuit& circuit, Source& source,
                                             std::span<const Real> start,
                                             std::span<const Real> end) {
    const Real change = source.Output() - source.acceptedOutput;
    if (!(std::abs(change) >= source.tripChange)) return {};
    const auto output = [&](Real share) {
        return source.response.At(
            source.expression->EvaluateWithinStep(circuit, start, end, share));
    };
    const auto hasJumped = [&](Real value) {
        return std::abs(value - source.acceptedOutput) >= std::abs(change) / 2;
    };
    Real before = 0, after = 1;
    Real outputBefore = source.acceptedOutput, outputAfter = output(1);
    if (!hasJumped(outputAfter)) return {};
    const Real meanSlope = std::abs(outputAfter - outputBefore);
    Real steepestSlope = meanSlope;
    bool narrows = false;
    while (after - before > kJumpPlacement) {
        const Real held = std::abs(outputAfter - outputBefore);
        narrows = held < source.tripChange / 2;
        if (narrows) break;
        steepestSlope = held / (after - before);
        const Real middle = (before + after) / 2;
        const Real value = output(middle);
        if (!hasJumped(value)) {
            before = middle;
            outputBefore = value;
        } else {
            after = middle;
            outputAfter = value;
        }
    }
    return OutputSwitch{after, steepestSlope / meanSlope, narrows};
}

/// Where along the step, on the course from `start` to `end`, the output jumps by at least
/// `tripdv` from its accepted value, as the solve found it to: along the straight line to the
/// solution, the change must not narrow with the interval that holds it, or be far steeper than
/// the step can follow. A smooth change is no jump, however steep, unless the step crosses it in a
/// sliver: a comparator's smooth edge, which a loop through resistive hysteresis turns into a fold,
/// switches the output there, and the trapezoidal rule would spread the switch over the whole
/// step, as though the comparator had begun to switch at its start. On another course, only where
/// the output gets half way counts. Adds the jump, and whether it is such a smooth one.
void AddOutputJump(const Circuit& circuit, Source& source, std::span<const Real> start,
                   std::span<const Real> end, JumpsInStep& jumps) {
    if (!circuit.IsTransient() || source.transfer || source.tripChange == 0 ||
        source.tripTime == 0 || source.expression->HasState()) {
        return;
    }
    const std::optional<OutputSwitch> solved =
        FindOutputSwitch(circuit, source, start, circuit.rhsOld);
    if (!solved || solved->steepness < kUnresolvedSteepness) return;
    if (const std::optional<OutputSwitch> along = FindOutputSwitch(circuit, source, start, end))
        jumps.Add(along->share, solved->narrows);
}

/// In tolerances of the output, the least change across an interval of `kJumpPlacement` that
/// makes a jump: no slope that a model means to have comes near it.
constexpr Real kLeastJump = 100;

/// Whether the output, with the response of the last load, jumps while the unknowns move along
/// the straight line from `start` to `end`: by a change that does not narrow with the interval
/// that holds it.
bool OutputJumpsBetween(const Circuit& circuit, Source& source, std::span<const Real> start,
                        std::span<const Real> end) {
    if (source.transfer || source.expression->HasState()) return false;
    const auto output = [&](Real share) {
        return source.response.At(
            source.expression->EvaluateWithinStep(circuit, start, end, share));
    };
    const auto jumps = [&](Real a, Real b) {
        return std::abs(a - b) > kLeastJump * ToleranceOf(circuit, source, a, b);
    };
    Real before = 0, after = 1;
    Real outputBefore = output(before), outputAfter = output(after);
    while (jumps(outputBefore, outputAfter)) {
        if (after - before <= kJumpPlacement) return true;
        // The half that changes more holds the jump, if there is one.
        const Real middle = (before + after) / 2;
        const Real value = output(middle);
        if (std::abs(value - outputBefore) > std::abs(outputAfter - value)) {
            after = middle;
            outputAfter = value;
        } else {
            before = middle;
            outputBefore = value;
        }
    }
    return false;
}

Complex AcGain(const Circuit& circuit, const Source& source) {
    return source.transfer ? source.transfer->AcGain(circuit) : 1;
}

class BehavioralSourceDevice final : public Device<Source> {
public:
    BehavioralSourceDevice() : Device({kParams, kTransferParams<Source>}) {}

    void ClaimBranches(Circuit& circuit) override {
        for (const Source& source : Instances())
            BoundExpression::ClaimBranches(circuit, ExpressionOf(circuit, source));
    }

    void Setup(Circuit& circuit) override {
        for (Source& source : Instances()) {
            if (source.voltage) {
                source.output.SetUpVoltage(circuit, source);
            } else {
                source.output.SetUpCurrent(circuit, source, ParallelConductance(circuit, source));
            }
            source.expression.emplace(circuit, source.name, ExpressionOf(circuit, source));
            if (!source.noJacobian)
                source.slopes = {circuit, source.output.Rows(), *source.expression};
            if (source.HasTransfer()) source.transfer.emplace(circuit, source.name, source);
        }
    }

    void CheckDangling(Circuit& circuit) override {
        for (const Source& source : Instances()) {
            for (const Node node : {source.node[0], source.node[1]}) {
                if (node == kGround || circuit.nodes[node].inMatrix) continue;
                FatalError("Dangling arbitrary current source: %s\n",
                           DisplayInstanceName(source.name));
            }
        }
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Source& source : Instances()) {
            BoundExpression& expression = *source.expression;
            source.input =
                source.noJacobian ? expression.Evaluate(circuit) : expression.Linearise(circuit);
            source.response = ResponseOf(circuit, source);
            source.output.Load();
            source.slopes.Add(expression, source.response.gain);
            const Real uncarried = source.input - source.slopes.Carried(circuit, expression);
            StampCurrent(circuit, source.output.Rows(), source.response.At(uncarried));
        }
    }

    void ConvTest(Circuit& circuit) override {
        for (Source& source : Instances()) {
            const Real next = source.response.At(source.expression->EvaluateAtNewSolution(circuit));
            if (!HasConverged(circuit, source, next)) return circuit.NotConverged(source);
            if (Trips(circuit, source, next)) return circuit.RejectStep(source);
        }
    }

    void FindJumps(Circuit& circuit, std::span<const Real> start, std::span<const Real> end,
                   JumpsInStep& jumps) override {
        for (Source& source : Instances()) AddOutputJump(circuit, source, start, end, jumps);
    }

    const InstanceHead* FindJumpBetween(Circuit& circuit, std::span<const Real> from) override {
        for (Source& source : Instances()) {
            if (OutputJumpsBetween(circuit, source, from, circuit.rhsOld)) return &source;
        }
        return nullptr;
    }

    void Accept(Circuit& circuit) override {
        for (Source& source : Instances()) {
            source.acceptedOutput = source.Output();
            if (source.transfer) source.transfer->Accept(circuit, source.input);
        }
    }

    void Advance(Circuit& circuit) override {
        for (Source& source : Instances()) source.expression->Advance(circuit);
    }

    void AcLoad(Circuit& circuit) override {
        for (const Source& source : Instances()) {
            source.output.Load();
            source.slopes.Add(*source.expression, AcGain(circuit, source));
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Source& source : Instances()) {
            const Real conductance = source.output.ParallelConductance();
            if (source.voltage || (conductance == 0 && !circuit.stepped)) continue;
            noise.Add(source, ThermalNoise(circuit, source.node[0], source.node[1], conductance));
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

private:
    Node FindBranch(Circuit& circuit, Source& source) override {
        return source.voltage ? source.output.Branch(circuit, source) : kGround;
    }

    Real Current(const Circuit& circuit, const Source& source, int) const override {
        return source.output.Current(circuit, source.Output());
    }

    Complex AcCurrent(const Circuit& circuit, const Source& source, int) const override {
        return source.output.AcCurrent(
            circuit,
            AcGain(circuit, source) * source.slopes.AcCarried(circuit, *source.expression));
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeBehavioralSourceDevice() {
    return std::make_unique<BehavioralSourceDevice>();
}

}  // namespace vorna::VORNA_SOLVER
