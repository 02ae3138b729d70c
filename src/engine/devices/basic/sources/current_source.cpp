/*
 * Turns each current source into a conductance and a parallel current, its companion, which is
 * loaded afresh at every iteration. `Setup` checks the parameters, builds the waveform and decides
 * whether the source needs a place in the matrix. `Load` then picks one of four behaviours through
 * `Linearise`: resistance, table, load, or plain source. The companion is kept in the instance,
 * because current probes and the AC analysis read it after the last load. `Accept` and `Truncate`
 * keep the time steps from passing over corners of waveforms and load ramps.
 */
#include "engine/devices/basic/sources/current_source.h"

#include "engine/devices/basic/sources/independent_source.h"
#include "engine/devices/basic/table.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// Below this voltage the current of a `load` falls in proportion.
constexpr Real kLoadKnee = 1;

struct CurrentSource : IndependentSource {
    Real resistance;  ///< 0 when it is not one
    std::vector<Real> steps;
    Table table;  ///< current over voltage
    bool isLoad;

    // Empty for a source that puts nothing into the matrix; `Connect` decides.
    std::optional<ConductanceStamp> stamp;
    Companion companion;  ///< of the last load
    // `LimitedVoltage` compares the next solution with this one to notice a jump across the whole
    // curve.
    Real lastVoltage;     ///< at which that was linearised

    // A resistance rules out the rest, since its companion does not depend on the voltage.
    bool IsNonlinear() const { return resistance == 0 && (isLoad || !table.IsEmpty()); }
    bool Conducts() const { return resistance != 0 || IsNonlinear(); }

    /// Unlike a voltage source, it takes no waveform of fewer than two numbers.
    void ReadWaveform(WaveformKind kind, ParamValue& value) {
        // This hides the function of the base. `ReadWaveformParam` calls it through the type
        // `CurrentSource`, so it is chosen without being virtual.
        IndependentSource::ReadWaveform(kind, value);
        if (waveformNumbers.size() < 2) value.RefuseCount();
    }
};

void ReadSteps(CurrentSource& source, ParamValue& value) {
    source.steps = value.Vector();
    if (source.steps.size() < 2) value.RefuseCount();
}

void ReadTable(CurrentSource& source, ParamValue& value) {
    const std::vector<Real> numbers = value.Vector();
    if (numbers.size() < 2) return value.RefuseCount();
    if (numbers.size() % 2 != 0) {
        FatalError("Missing value for final voltage in I(v) table of %s",
                   DisplayInstanceName(source.name));
    }
    source.table = Table::FromPairs(numbers);
}

constexpr Param<CurrentSource> kInstanceParams[] = {
    {"c", &CurrentSource::dc}, {"r", &CurrentSource::resistance}, {"step", ReadSteps},
    {"tbl table", ReadTable},  {"load", &CurrentSource::isLoad},
};

// Has to run before `PrepareWaveform`, which turns a wave file into a PWL waveform: `HasValue`
// would then be true and the notice about the assumed 0 A would not appear.
void CheckValues(Circuit& circuit, const CurrentSource& source) {
    const std::string shown = DisplayInstanceName(source.name);
    const bool hasLoadList = !source.table.IsEmpty() || !source.steps.empty();
    const bool hasWaveform = source.waveformKind != WaveformKind::None || !source.waveFile.empty();
    if (source.resistance != 0 && (source.dc.given || hasWaveform || hasLoadList)) {
        FatalError("Current specified with a resistance for load current %s", shown);
    }
    if (const auto disorder = source.table.FindDisorder()) {
        FatalError("Load I(v) pairs out of voltage order in source %s\n    %g is not before %g",
                   shown, disorder->first, disorder->second);
    }
    if (source.HasValue() || source.resistance != 0 || hasLoadList) return;
    if (source.waveFile.empty()) FatalError("Missing current value for \"%s\"", shown);
    circuit.log.LogPrintf("%s: Missing value, assumed 0A @ DC\n", shown);
}

// A step from 1 to 3 A at a slew rate of 1e6 A/s takes 2 us. Without a positive slew rate the step
// is immediate.
Real RampTime(const Circuit& circuit, Real from, Real to) {
    const Real slewRate = circuit.options.stepSlewRate;
    return slewRate > 0 ? std::abs(to - from) / slewRate : 0;
}

void PrepareSteps(Circuit& circuit, CurrentSource& source) {
    std::vector<Real>& steps = source.steps;
    // Only neighbours that are equal are merged: 1, 1, 2 becomes 1, 2, but 1, 2, 1 keeps its three
    // steps.
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    if (steps.size() < 2) {
        FatalError("%s: There must be at least two unique step currents in the step list",
                   DisplayInstanceName(source.name));
    }
    // The longest list sets the number of steps for the whole circuit; `PresentLoadStep` lets
    // shorter lists hold their last value.
    circuit.loadSteps.count = std::max(circuit.loadSteps.count, static_cast<int>(steps.size()));
}

void Connect(Circuit& circuit, CurrentSource& source) {
    const auto [positive, negative] = source.Terminals();
    if (circuit.options.flagLoads && source.IsTopLevel()) {
        // This must come before the calls of `Conducts` below, whose answer depends on `isLoad`.
        source.isLoad = source.isLoad || positive == kGround || negative == kGround;
    }
    // With `gminCurrents` even a plain source needs a stamp, for the gmin that `Linearise` adds.
    // It still does not count as a connection between its nodes below.
    if (source.Conducts() || circuit.options.gminCurrents) {
        source.stamp.emplace(circuit, positive, negative);
    }
    if (source.Conducts()) {
        circuit.topology.RecordConnection(positive, negative);
    } else {
        circuit.topology.RecordSingleConnection(positive);
        circuit.topology.RecordSingleConnection(negative);
    }
}

/// The change of a stepped load that was thrown last.
struct LoadStep {
    Real from;
    Real to;
    Real end;  ///< the time at which `to` is reached
};

LoadStep PresentLoadStep(const Circuit& circuit, std::span<const Real> steps) {
    // Clamping covers both ends: at index 0 both `from` and `to` are the first step, so there is
    // no ramp, and beyond the end of a short list both are its last.
    const auto at = [&](int index) { return steps[std::clamp<int>(index, 0, steps.size() - 1)]; };
    const Real from = at(circuit.loadSteps.index - 1);
    const Real to = at(circuit.loadSteps.index);
    return {from, to, circuit.loadSteps.startTime + RampTime(circuit, from, to)};
}

bool FollowsSteps(const Circuit& circuit, const CurrentSource& source) {
    return circuit.stepLoad && !source.steps.empty();
}

Real SteppedCurrent(const Circuit& circuit, const CurrentSource& source) {
    const auto [from, to, end] = PresentLoadStep(circuit, source.steps);
    // Returning here also avoids dividing by zero when the ramp takes no time. Otherwise the
    // current is interpolated: from 1 to 3 A, a quarter of the way through the ramp, it is 1.5 A.
    if (circuit.time >= end || from == to) return to;
    const Real start = circuit.loadSteps.startTime;
    return from + (to - from) * (circuit.time - start) / (end - start);
}

Real RampFactor(const Circuit& circuit, const CurrentSource& source) {
    return circuit.srcFact * source.StartupFactor(circuit);
}

/// Waveforms, and the DC value in a DC analysis, take no part in source stepping.
Real PresentValue(const Circuit& circuit, const CurrentSource& source) {
    if (FollowsSteps(circuit, source)) {
        return SteppedCurrent(circuit, source) * RampFactor(circuit, source);
    }
    if (source.UsesDcValue(circuit)) return source.dc;
    if (source.waveform) return source.waveform->ValueAt(WaveformTime(circuit));
    return source.dc * RampFactor(circuit, source);
}

/// The voltage at which to linearise a curve that is level outside [low, high]. Newton's method
/// could jump from one level part to the other for ever, so such a jump is stopped half way.
Real LimitedVoltage(Circuit& circuit, CurrentSource& source, Real low, Real high) {
    Real voltage = circuit.Voltage(source.Terminals());
    const auto [lower, higher] = std::minmax({voltage, source.lastVoltage});
    // The last and the new voltage lie on opposite sides of the sloping part, or on its ends. For
    // a curve from 0 to 5 V, going from -2 to 7 V is cut to 2.5 V. A table of one point has low
    // equal to high and is not limited.
    if (circuit.init != Init::Junction && low < high && lower <= low && higher >= high) {
        voltage = (low + high) / 2;
        // The companion is now taken at a voltage other than the solved one, so this iteration
        // must not be accepted as the solution.
        circuit.NotConverged(source);
    }
    return source.lastVoltage = voltage;
}

Companion LineariseTable(Circuit& circuit, CurrentSource& source) {
    const std::span<const Table::Point> points = source.table.Points();
    const Real voltage = LimitedVoltage(circuit, source, points.front().x, points.back().x);
    const auto [current, slope] = source.table.At(voltage);
    const Real factor = RampFactor(circuit, source);
    // The tangent, given by its slope and its current at 0 V: 3 A with a slope of 0.5 at 2 V gives
    // a conductance of 0.5 and a current of 2 A. Both are scaled, so that the whole curve ramps up
    // together.
    return {factor * slope, factor * (current - slope * voltage)};
}

Companion LineariseLoad(Circuit& circuit, CurrentSource& source) {
    const Real current = PresentValue(circuit, source);
    // The knee lies on the side where the load absorbs power: 0 to 1 V for a positive current, -1
    // to 0 V for a negative one.
    const Real low = current < 0 ? -kLoadKnee : 0;
    const Real voltage = LimitedVoltage(circuit, source, low, low + kLoadKnee);
    // At zero or reversed voltage the load would deliver power or has none to take, so it draws
    // nothing.
    if (voltage * current <= 0) return {};
    // A load of 2 A at 0.5 V becomes a conductance of 2 and draws 1 A. At the knee this meets the
    // constant current below without a jump.
    if (std::abs(voltage) < kLoadKnee) return {std::abs(current) / kLoadKnee, 0};
    return {0, current};
}

Companion Linearise(Circuit& circuit, CurrentSource& source) {
    // A resistance takes neither the start-up ramp nor the extra gmin.
    if (source.resistance != 0) return {1 / source.resistance, 0};
    Companion companion = !source.table.IsEmpty() ? LineariseTable(circuit, source)
                          : source.isLoad         ? LineariseLoad(circuit, source)
                                                  : Companion{0, PresentValue(circuit, source)};
    if (circuit.options.gminCurrents) companion.conductance += circuit.options.gmin;
    return companion;
}

class CurrentSourceDevice final : public Device<CurrentSource> {
public:
    CurrentSourceDevice() : Device({kIndependentSourceParams<CurrentSource>, kInstanceParams}) {}

    void Setup(Circuit& circuit) override {
        for (CurrentSource& source : Instances()) {
            if (!source.steps.empty()) PrepareSteps(circuit, source);
            CheckValues(circuit, source);
            source.PrepareWaveform(circuit, IndependentSource::SoundCleanUp::Logged);
            Connect(circuit, source);
        }
    }

    // A source without a stamp gives its nodes no place in the matrix, so something else must put
    // them there, or their voltages could not be solved for.
    void CheckDangling(Circuit& circuit) override {
        for (const CurrentSource& source : Instances()) {
            for (const Node node : {source.node[0], source.node[1]}) {
                if (node == kGround || circuit.nodes[node].inMatrix) continue;
                FatalError("Dangling current source: %s\n", DisplayInstanceName(source.name));
            }
        }
    }

    bool IsNonlinear() const override {
        return std::ranges::any_of(Instances(), &CurrentSource::IsNonlinear);
    }

    // The conductance of a table or a load changes with the voltage, so the matrix has to be
    // loaded again.
    bool HasSteadyMatrix() const override { return !IsNonlinear(); }

    bool HasAcStimulus() const override {
        return std::ranges::any_of(Instances(), &CurrentSource::HasAc);
    }

    void Load(Circuit& circuit) override {
        for (CurrentSource& source : Instances()) {
            // Stored even when the matrix is not loaded, as the current can change with time while
            // the conductance stays.
            source.companion = Linearise(circuit, source);
            if (source.stamp && circuit.loadsMatrix)
                source.stamp->Add(source.companion.conductance);
            StampCurrent(circuit, source.Terminals(), source.companion.current);
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const CurrentSource& source : Instances()) {
            if (source.waveform) {
                circuit.LimitStep(step, source.waveform->StepLimit(circuit.time), source);
            }
        }
    }

    void Accept(Circuit& circuit) override {
        if (circuit.atBreakpoint) ScheduleStartupEnd(circuit);
        for (const CurrentSource& source : Instances()) {
            if (FollowsSteps(circuit, source)) {
                const Real rampEnd = PresentLoadStep(circuit, source.steps).end;
                // The ramp ends in a corner, which a time step should land on.
                if (circuit.time < rampEnd) circuit.InsertBreakpoint(rampEnd);
            }
            if (circuit.atBreakpoint) source.ScheduleCorner(circuit);
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const CurrentSource& source : Instances()) {
            // The conductance is that of the last `Load`, so the operating point must have been
            // loaded before.
            if (source.stamp) source.stamp->Add(source.companion.conductance);
            StampCurrent(circuit, source.Terminals(), source.AcStimulus());
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

private:
    // Uses the tangent of the last load, not the curve itself.
    Real Current(const Circuit& circuit, const CurrentSource& source, int) const override {
        return source.companion.CurrentAt(circuit.Voltage(source.Terminals()));
    }

    Complex AcCurrent(const Circuit& circuit, const CurrentSource& source, int) const override {
        return source.AcStimulus() +
               source.companion.conductance * circuit.AcVoltage(source.Terminals());
    }

    std::optional<Port> AsPort(const CurrentSource& source) const override {
        return Port{Port::Kind::CurrentSource, source.Terminals()};
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeCurrentSourceDevice() {
    return std::make_unique<CurrentSourceDevice>();
}

}  // namespace vorna::VORNA_SOLVER
