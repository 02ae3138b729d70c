/*
 * Puts independent voltage sources into the circuit equations for DC, transient, AC and noise
 * analysis. Setup binds the trigger and prepares the waveform, then Connect settles the form of
 * each source: a branch equation for its current, or a Norton equivalent. The loads, the AC stamps
 * and the current readings all follow that choice. Each load leaves a companion in `shunt`, from
 * which Current reads later. A trigger is evaluated in each load, but its clock moves only in
 * Advance.
 */
#include "engine/devices/basic/sources/voltage_source.h"

#include "engine/devices/basic/bound_expression.h"
#include "engine/devices/basic/sources/independent_source.h"
#include "engine/devices/basic/sources/pwl_waveform.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// The clock of a triggered waveform: it runs while the condition holds, from 0 at each rise.
class Trigger {
public:
    explicit Trigger(BoundExpression condition) : condition_(std::move(condition)) {}

    // Changes `high_` alone, so that repeated loads of one time point leave the clock as the last
    // accepted point set it.
    void Update(const Circuit& circuit) { high_ = condition_.Evaluate(circuit) > 0.5; }

    // `wasHigh_` must be tested before it is overwritten. While it is false, `start_` follows each
    // accepted point, and so comes to rest at the first one where the condition holds. With points
    // at 1, 2 and 3 s and a condition true from 2 s on, `start_` stays at 2.
    void Accept(const Circuit& circuit) {
        if (!wasHigh_) start_ = circuit.time;
        wasHigh_ = high_;
        condition_.Advance(circuit);
    }

    bool IsHigh() const { return high_; }
    bool HasChanged() const { return high_ != wasHigh_; }
    // At the point of the rise `wasHigh_` is still false, so the clock reads 0 there and runs from
    // the next point on. It drops back to 0 as soon as a load finds the condition low.
    Real Elapsed(Real time) const { return high_ && wasHigh_ ? time - start_ : 0; }

private:
    BoundExpression condition_;
    bool high_ = false;     ///< in the last load
    bool wasHigh_ = false;  ///< at the last accepted point
    Real start_ = 0;
};

/// With a series resistance, and unless somebody reads its current, the source is stamped as its
/// Norton equivalent and needs no branch. Its two states are the charge and current of `cpar`.
struct VoltageSource : IndependentSource {
    Real m;
    Given<Real> rser;
    Real cpar;
    bool noBreakpoints;
    std::optional<BehavioralExpression> triggerCondition;

    std::optional<Trigger> trigger;
    Node branch;
    // Settled in Connect. True means that `branch` is empty and `rser` is nonzero, so dividing by
    // Resistance() is allowed.
    bool isNorton;
    BranchStamp branchStamp;
    ConductanceStamp shuntStamp;
    Companion shunt;  ///< of the last load: all that flows beside the branch

    Real Resistance() const { return rser / m; }
    // Without a series resistance `cpar` has no effect. An `m` of 2 halves the resistance and
    // doubles the capacitance, like two sources in parallel.
    Real Capacitance() const { return rser != 0 ? cpar * m : 0; }
    bool HasShunt() const { return isNorton || Capacitance() != 0; }

    // A DC solution ignores the trigger and takes the ordinary waveform time.
    Real LocalTime(const Circuit& circuit) const {
        return trigger && !circuit.IsDc() ? trigger->Elapsed(circuit.time) : WaveformTime(circuit);
    }
    // Null when there is no waveform or it is not a table.
    const PwlWaveform* Pwl() const { return dynamic_cast<const PwlWaveform*>(waveform.get()); }
};

constexpr Param<VoltageSource> kInstanceParams[] = {
    {"m mfact mfactor", &VoltageSource::m, 1},
    {"rser", &VoltageSource::rser},
    {"cpar", &VoltageSource::cpar},
    {"nobrkpnts", &VoltageSource::noBreakpoints},
    {"trigger", &VoltageSource::triggerCondition},
};

void Connect(Circuit& circuit, VoltageSource& source) {
    const auto [positive, negative] = source.Terminals();
    if (source.rser == 0) {
        if (positive == negative) {
            FatalError("Shorted voltage source: %s", DisplayInstanceName(source.name));
        }
        // FindBranch may already have made the branch for somebody who reads the current; a second
        // equation for the same source must not be added.
        if (!source.branch) source.branch = circuit.MakeCurrentEquation(source.name);
        circuit.topology.RecordVoltageBranch(source.name, positive, negative);
    }
    // A source without resistance has its branch by now. One with resistance has a branch only if
    // it was asked for before this point, and that branch then carries the resistance in its own
    // equation.
    source.isNorton = !source.branch;
    if (source.branch) source.branchStamp = {circuit, positive, negative, source.branch};
    if (source.HasShunt()) source.shuntStamp = {circuit, positive, negative};
    circuit.topology.RecordConnection(positive, negative);
}

// A triggered waveform has a local time of 0 while its condition is low, so it holds its value at
// time 0.
Real PresentValue(const Circuit& circuit, const VoltageSource& source) {
    if (source.UsesDcValue(circuit)) return source.dc;
    if (source.waveform) return source.waveform->ValueAt(source.LocalTime(circuit));
    return source.dc * source.StartupFactor(circuit);
}

void LoadSource(Circuit& circuit, VoltageSource& source) {
    // Must come before PresentValue, which reads the trigger's state through LocalTime.
    if (source.trigger) source.trigger->Update(circuit);
    const Real value = circuit.srcFact * PresentValue(circuit, source);

    if (source.isNorton) {
        // For 10 V behind 5 ohms this is a conductance of 0.2 and a constant of -2 A, which cancel
        // when the terminals are at 10 V.
        source.shunt = {1 / source.Resistance(), -value / source.Resistance()};
    } else {
        // Clears the companion of the previous load, since the capacitance below is added to it
        // and Current would otherwise count old values.
        source.shunt = {};
        if (circuit.loadsMatrix) source.branchStamp.Add(source.Resistance());
        circuit.rhs[source.branch] += value;
    }
    if (source.Capacitance() != 0) {
        // At the initial condition point the capacitance is charged to the source's own value, not
        // to the terminal voltage of the iterate.
        const Real voltage =
            circuit.AtInitialConditionPoint() ? value : circuit.Voltage(source.Terminals());
        source.shunt += LoadCapacitance(circuit, source.stateBase, source.Capacitance(), voltage);
    }
    if (source.HasShunt()) source.shuntStamp.Load(circuit, source.shunt, circuit.loadsMatrix);
}

// With a branch the resistance already stands in the branch equation, so only the capacitance is
// counted here.
Complex ShuntAdmittance(const Circuit& circuit, const VoltageSource& source) {
    return {source.isNorton ? 1 / source.Resistance() : 0, circuit.omega * source.Capacitance()};
}

/// A triggered table has no breakpoints, so its start and its course need short steps.
bool StepIsTooLongForTrigger(const Circuit& circuit, const VoltageSource& source) {
    const PwlWaveform* pwl = source.trigger ? source.Pwl() : nullptr;
    if (!pwl) return false;
    // The test for a positive span keeps a table that ends at 0 from rejecting every step. A
    // single point gives an infinite SecondTime, which no step exceeds.
    const auto exceeds = [&](Real span) { return span > 0 && circuit.delta > 0.05 * span; };
    const bool playing = source.trigger->IsHigh() && source.LocalTime(circuit) < pwl->LastTime();
    // A change of the condition in either direction calls for a step of at most 5% of the time to
    // the second point; a playing table, for at most 5% of its length. A table of 100 us therefore
    // rejects steps above 5 us while it plays.
    return (source.trigger->HasChanged() && exceeds(pwl->SecondTime())) ||
           (playing && exceeds(pwl->LastTime()));
}

Real WaveformStepLimit(const Circuit& circuit, const VoltageSource& source) {
    const Real time = source.LocalTime(circuit);
    if (source.waveformKind != WaveformKind::Pwl) return source.waveform->StepLimit(time);
    const Real end = source.Pwl()->LastTime();
    const Real limit = 0.03 * end;
    // Inside a table of 1 ms the limit is 30 us. It is dropped when it comes within ten minimum
    // steps, so that a very short table can't force the analysis down to its smallest step.
    return time > 0 && time < end && limit > 10 * circuit.deltaMin ? limit : kInfinity;
}

class VoltageSourceDevice final : public Device<VoltageSource> {
public:
    VoltageSourceDevice() : Device({kIndependentSourceParams<VoltageSource>, kInstanceParams}) {}

    void ClaimBranches(Circuit& circuit) override {
        for (const VoltageSource& source : Instances()) {
            if (!source.triggerCondition) continue;
            BoundExpression::ClaimBranches(circuit, *source.triggerCondition);
        }
    }

    void Setup(Circuit& circuit) override {
        for (VoltageSource& source : Instances()) {
            source.stateBase = circuit.ReserveStates(2, source);
            if (!source.HasValue()) {
                circuit.log.LogPrintf("%s: Missing value, assumed 0V @ DC\n",
                                      DisplayInstanceName(source.name));
            }
            // The states are reserved above even for an `m` of 0, but such a source is left
            // unconnected. Its stamps are not set up, which is why Load and AcLoad must skip it
            // too.
            if (source.m == 0) continue;
            if (source.triggerCondition) {
                source.trigger.emplace(
                    BoundExpression(circuit, source.name, *source.triggerCondition));
            }
            source.PrepareWaveform(circuit, IndependentSource::SoundCleanUp::Quiet);
            Connect(circuit, source);
        }
    }

    // The condition is evaluated on the circuit at each load, so the source's value can change
    // between iterations. One triggered instance is enough to make the whole device nonlinear.
    bool IsNonlinear() const override {
        return std::ranges::any_of(Instances(), [](const VoltageSource& source) {
            return source.triggerCondition.has_value();
        });
    }

    bool HasSteadyMatrix() const override { return !IsNonlinear(); }

    bool HasAcStimulus() const override {
        return std::ranges::any_of(Instances(), &VoltageSource::HasAc);
    }

    void Load(Circuit& circuit) override {
        for (VoltageSource& source : Instances()) {
            if (source.m != 0) LoadSource(circuit, source);
        }
    }

    void ConvTest(Circuit& circuit) override {
        if (!circuit.IsTransient()) return;
        for (const VoltageSource& source : Instances()) {
            if (StepIsTooLongForTrigger(circuit, source)) return circuit.RejectStep(source);
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const VoltageSource& source : Instances()) {
            if (source.Capacitance() != 0) TruncationError(circuit, source.stateBase, step);
            if (source.waveform)
                circuit.LimitStep(step, WaveformStepLimit(circuit, source), source);
        }
    }

    void Accept(Circuit& circuit) override {
        // The next corner is needed only once a breakpoint has been reached. Corners of a
        // triggered waveform lie on the trigger's clock, not on circuit time, so they are not
        // scheduled.
        if (!circuit.atBreakpoint) return;
        ScheduleStartupEnd(circuit);
        for (const VoltageSource& source : Instances()) {
            if (!source.noBreakpoints && !source.trigger) source.ScheduleCorner(circuit);
        }
    }

    void Advance(Circuit& circuit) override {
        for (VoltageSource& source : Instances()) {
            if (source.trigger) source.trigger->Accept(circuit);
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const VoltageSource& source : Instances()) {
            if (source.m == 0) continue;
            const Complex stimulus = source.AcStimulus();
            if (source.isNorton) {
                // Has the same sign as the constant part of the Norton companion in LoadSource.
                StampCurrent(circuit, source.Terminals(), -stimulus / source.Resistance());
            } else {
                source.branchStamp.Add(source.Resistance());
                circuit.rhs[source.branch] += stimulus.real();
                circuit.irhs[source.branch] += stimulus.imag();
            }
            if (source.HasShunt()) source.shuntStamp.Add(ShuntAdmittance(circuit, source));
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const VoltageSource& source : Instances()) {
            if (source.rser != 0) {
                // Two sources in parallel with 100 ohms each give 0.02 S.
                const Real conductance = source.m / source.rser;
                noise.Add(source,
                          ThermalNoise(circuit, source.node[0], source.node[1], conductance));
            } else if (source.rser.given && circuit.stepped) {
                // Keeps an entry for a resistance that is given but 0 in a stepped run, where the
                // source would otherwise add nothing.
                noise.Add(source, 0);
            }
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

private:
    // Without a branch, `branch` is ground's entry and reads 0.

    Real Current(const Circuit& circuit, const VoltageSource& source, int) const override {
        // In Norton form the first term is 0 and the companion carries the whole current, resistor
        // and source together.
        return circuit.Voltage(source.branch) +
               source.shunt.CurrentAt(circuit.Voltage(source.Terminals()));
    }

    Complex AcCurrent(const Circuit& circuit, const VoltageSource& source, int) const override {
        const Complex shunted =
            ShuntAdmittance(circuit, source) * circuit.AcVoltage(source.Terminals());
        return shunted + (source.isNorton ? -source.AcStimulus() / source.Resistance()
                                          : circuit.AcVoltage(source.branch));
    }

    Node FindBranch(Circuit& circuit, VoltageSource& source) override {
        // Once Connect has chosen the Norton form a request no longer makes a branch, so whoever
        // needs the current must ask before Setup reaches the source.
        if (!source.branch && !source.isNorton && source.m != 0) {
            source.branch = circuit.MakeCurrentEquation(source.name);
        }
        return source.branch;
    }

    std::optional<Port> AsPort(const VoltageSource& source) const override {
        // Also keeps Resistance() from dividing by an `m` of 0.
        if (source.m == 0) return std::nullopt;
        return Port{Port::Kind::VoltageSource, source.Terminals(), source.branch,
                    source.Resistance()};
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeVoltageSourceDevice() {
    return std::make_unique<VoltageSourceDevice>();
}

}  // namespace vorna::VORNA_SOLVER
