// What the special-function device does besides its load: commit a time point, stamp the
// small-signal model, add the OTA's noise, refuse steps across logic transitions, and propose
// steps that land near the switching instants that its inputs predict.
#include <cmath>

#include "engine/devices/basic/special/load_pass.h"
#include "engine/devices/basic/special/slots.h"

namespace vorna::VORNA_SOLVER::special {
namespace {

using enum Kind;

// Decisions are logic levels stored as reals in the state vector; 0.5 separates 0 from 1.
bool IsOn(Real decision) {
    return decision > 0.5;
}

// With periodCount 4, a kCounter goes 0, 1, 2, 3, 0, while a kPwmController goes on to 4 and then
// returns to 1. The reset is handled after the edge, so when both are pending at one accepted
// point the count ends at 0.
void AdvanceCounters(SpecialInstance& a) {
    if (a.risingEdge) {
        ++a.cycleCount;
        ++a.edgeCount;
        if (a.kind == kCounter && a.cycleCount >= a.periodCount) a.cycleCount = 0;
        if (a.kind == kPwmController && a.cycleCount > a.periodCount) a.cycleCount = 1;
    }
    if (a.resetRequest) {
        a.resetRequest = false;
        a.cycleCount = 0;
    }
}

/// A breakpoint shortly before a delayed transition falls due.
void PlaceDelayBreakpoint(Circuit& circuit, const SpecialInstance& a) {
    // ttol takes precedence over tripdt, and with neither usable the breakpoint falls on the
    // transition itself. With td 100 ns, tripdt 20 ns and a pendingTime of 1 us, the lead is 6 ns
    // and the breakpoint lies at 1.094 us.
    Real lead = 0;
    if (a.ttol > 0 && a.ttol < kInfinity) {
        lead = 0.05 * circuit.delta + a.ttol;
    } else if (a.tripdt > 0 && a.tripdt < kInfinity) {
        lead = 0.3 * a.tripdt;
    }
    const Real at = a.td + a.working.pendingTime - lead;
    // An instant that is past or less than 10 ns ahead gets no breakpoint, so an old pendingTime
    // does no harm here.
    if (at - circuit.time > 1e-8) circuit.InsertBreakpoint(at);
}

/// Lowers `step` to `time` when that is a usable prediction.
void Take(Real time, Real floor, Real& step) {
    // The floor drops instants that are already past or too near to be worth a step. A NaN
    // prediction fails the comparison and leaves the step alone.
    if (time > floor && time < step) step = time;
}

/// How long until a value that went from v1 at t1 to v2 at t2 reaches `target`.
Real TimeToReach(Real t1, Real v1, Real t2, Real v2, Real target) {
    // Extrapolates linearly and counts from t2: 1 V at 0 s and 3 V at 2 s reach 4 V after 1 s
    // more. The result is negative when the value is moving away from the target.
    return (target - v2) * (t2 - t1) / (v2 - v1);
}

// The predictions below draw a line through samples up to two points old, which means something
// only if no transition lies between them.
bool LastThreeDecisionsEqual(const SpecialInstance& a) {
    return a.accepted.decision == a.history1.decision && a.history1.decision == a.history2.decision;
}

bool LastThreeDecisionsOn(const SpecialInstance& a) {
    return LastThreeDecisionsEqual(a) && a.accepted.decision == 1;
}

void TruncateOutputCharges(const Circuit& circuit, const SpecialInstance& a, Real& step) {
    if (a.cout == 0) return;
    if (a.Connected(6)) TruncationError(circuit, a.stateBase + kCharge6, step);
    if (a.Connected(7)) TruncationError(circuit, a.stateBase + kCharge7, step);
}

void TruncateOnOffController(const Circuit& circuit, const SpecialInstance& a, Real& step) {
    const Real* state0 = &circuit.state0[a.stateBase];
    const Real time = circuit.time;
    const Real vntol = circuit.options.vntol;
    if (a.cout != 0 && a.Connected(7)) TruncationError(circuit, a.stateBase + kCharge7, step);
    if (!IsOn(state0[kDecision])) {
        // A connected pin 2 sets the off-time, which the load keeps in a.offTime; otherwise minoff
        // applies directly.
        Real offTime = a.Connected(2) ? a.offTime : *a.minoff;
        if (a.bound.freqmult) offTime *= a.freqFactor;
        const bool go =
            !a.Connected(1) || ((circuit.Voltage(a.Pin(1), a.Pin(8)) > a.vtgo) != a.invgo);
        const bool enabled = !a.Connected(4) || state0[kEnableState] >= 0.5;
        if (offTime > 0 && offTime < kInfinity && go && enabled) {
            // An off-time of 2 us allows steps of at most 0.2 us; once 1.9 us have passed, the
            // next line cuts the step to the 0.1 us that is left.
            step = std::min(step, 0.1 * offTime);
            Take(a.accepted.eventTime + offTime - time, 1e-9, step);
        }
    } else {
        // Negative once the minimum on-time is over, and 0 when there is none, so it then holds
        // back no candidate below.
        const Real remainingOn =
            a.minon > 0 && a.minon < kInfinity ? a.accepted.eventTime + a.minon - time : 0;
        Real candidate = kInfinity;
        // A history2.sampleTime of 0 means that there are not yet three points to extrapolate
        // from.
        if (a.Connected(3) && LastThreeDecisionsOn(a) && a.history2.sampleTime != 0) {
            const Real s = state0[kSampleValue];
            // The feedback is already at its reference, so only the minimum on-time can still hold
            // the switch on, and its end is the next event.
            if (s >= -vntol) {
                Take(remainingOn, 1e-9, step);
            } else {
                // The sample value is feedback minus reference, so its zero is where the on-time
                // would end.
                const Real predicted = TimeToReach(a.history2.sampleTime, a.history2.sampleValue,
                                                   state0[kSampleTime], s, 0);
                if (predicted > 1e-9 && predicted < step) candidate = predicted;
            }
        }
        if (a.maxon > 0 && a.maxon < kInfinity) {
            step = std::min(step, 0.1 * a.maxon);
            const Real toMaximum = a.accepted.eventTime + a.maxon - time;
            if (toMaximum > 1e-9) candidate = std::min(candidate, toMaximum);
        }
        // A turn-off predicted inside the minimum on-time cannot happen then. With 1 us of it
        // left, a crossing predicted in 0.4 us does not shorten the step.
        if (candidate < step && remainingOn < candidate) step = candidate;
    }
    if (a.Connected(4) && LastThreeDecisionsEqual(a) && a.history2.sampleTime != 0 &&
        state0[kEnableState] < 0.5) {
        // The enable state is 0 here, so the target is the threshold that would set it to 1: the
        // upper one normally, the lower one when the input is inverted.
        const Real target = a.invburst ? a.vt - a.vh : a.vt + a.vh;
        const Real v = state0[kEnableVoltage];
        const Real t = state0[kSampleTime];
        const Real rising = v - a.history2.enableValue;
        const Real distance = target - v;
        // The product is positive only while the voltage moves towards the target, which also
        // rules out a zero slope in the division of TimeToReach.
        if (std::abs(distance) > vntol && rising * distance > 0) {
            Take(TimeToReach(a.history2.sampleTime, a.history2.enableValue, t, v, target), 1e-9,
                 step);
        }
    }
}

void TruncateModulator(const Circuit& circuit, const SpecialInstance& a, Real& step) {
    // The time in which the phase advances 0.2 rad. A disabled modulator has omega 0, which makes
    // this infinite and leaves the step unbounded.
    const Real scale = std::abs(0.2 / a.omega);
    if (a.Connected(6) && a.Connected(7)) {
        // With sine and cosine both in use, one bends strongly where the other is nearly straight,
        // so the finest step applies throughout.
        if (scale >= 1e-10) step = std::min(step, scale);
        return;
    }
    const Real phase = (circuit.time - a.accepted.time) * a.omega + a.accepted.phase;
    // The step shrinks where the output bends most.
    if (a.Connected(7)) {
        // Pin 7 carries the sine: at its zero crossing the bound is 0.8 rad of phase, at its peak
        // 0.2 rad. Pin 6 carries the cosine and so uses the sine in the same way.
        const Real bound = scale * (3 * std::abs(std::cos(phase)) + 1);
        if (bound > 1e-12) step = std::min(step, bound);
    }
    if (a.Connected(6)) {
        const Real bound = scale * (3 * std::abs(std::sin(phase)) + 1);
        if (bound > 1e-12) step = std::min(step, bound);
    }
}

void TruncateSrFlop(const Circuit& circuit, const SpecialInstance& a, Real& step) {
    const Real* state0 = &circuit.state0[a.stateBase];
    if (!a.areset || !IsOn(state0[kDecision]) || !a.Connected(2) || a.history2.sampleTime == 0) {
        return;
    }
    const Real dt = state0[kSampleTime] - a.history2.sampleTime;
    const Real dv = state0[kSampleValue] - a.history2.sampleValue;
    // Lands on the zero crossing of a rising sample value: at -0.1 V, after a rise of 0.2 V in 1
    // us, it is 0.5 us away. The minimum dv and dt keep noise and tiny steps from setting the
    // slope.
    if (dv > 0.0001 && dt > 1e-8) Take(-(dt / dv) * state0[kSampleValue], 1e-9, step);
}

void TruncateOscillator(const Circuit& circuit, const SpecialInstance& a, Real& step) {
    const Real vntol = circuit.options.vntol;
    if (LastThreeDecisionsEqual(a) && a.history2.sampleTime != 0) {
        // Seconds per volt of the timing capacitor.
        const Real r = (a.accepted.sampleTime - a.history2.sampleTime) /
                       (a.accepted.sampleValue - a.history2.sampleValue);
        const Real vct = circuit.state0[a.stateBase + kSampleValue];
        Real predicted = 0;
        // The slope must point at the trip that ends the present phase, upper while charging and
        // lower while discharging. Two equal samples make r infinite or NaN, and Take then ignores
        // the result. At 1 us per volt with 0.5 V to go, the prediction is 0.5 us.
        if (a.accepted.decision == 0 && r > 0 && a.upperTrip - vct > vntol) {
            predicted = (a.upperTrip - vct) * r;
        } else if (a.accepted.decision != 0 && r < 0 && vct - a.lowerTrip > vntol) {
            predicted = (a.lowerTrip - vct) * r;
        }
        Take(predicted, 2e-10, step);
    }
    TruncateOutputCharges(circuit, a, step);
}

void TruncatePwmController(const Circuit& circuit, const SpecialInstance& a, Real& step) {
    const Real e = circuit.state0[a.stateBase + kSampleValue];
    // The gate can end by comparison only after minon, and e is negative until the sensed signal
    // reaches the error signal, so the prediction is the time for e to rise to 0.
    if (LastThreeDecisionsOn(a) && a.history2.sampleTime != 0 &&
        circuit.time - a.accepted.eventTime > a.minon && e < 0) {
        const Real r = (a.history2.sampleTime - a.accepted.sampleTime) /
                       (a.history2.sampleValue - a.accepted.sampleValue);
        if (r > 0) Take(-r * e, 2e-10, step);
    }
    TruncateOutputCharges(circuit, a, step);
}

/// No step longer than `tripdt` while the output is between its levels.
void GuardCrossing(const Circuit& circuit, const SpecialInstance& a, Real& step) {
    // An unset tripdt is huge and means no limit.
    if (!(a.tripdt < 1e308)) return;
    const int pin = a.Connected(7) ? 7 : a.Connected(6) ? 6 : 0;
    if (pin == 0) return;
    const Real v = circuit.Voltage(a.Pin(pin), a.Pin(8));
    // A tenth of the swing at either end counts as settled: with levels 0 and 5 V the guard acts
    // between 0.5 V and 4.5 V.
    const Real margin = 0.1 * (a.vhigh - a.vlow);
    if (a.vlow + margin < v && v < a.vhigh - margin) step = std::min<Real>(step, a.tripdt);
}

}  // namespace

void AcceptSpecialInstance(Circuit& circuit, SpecialInstance& a) {
    // An earlier iteration of this point may have recorded an event and a later one taken the
    // decision back. The accepted event time is then restored, or the running interval would be
    // timed from an event that never occurred.
    if (a.kind == kOnOffController && a.working.decision == a.accepted.decision) {
        a.working.eventTime = a.accepted.eventTime;
    }
    if (a.kind == kSpiDac) AcceptSpiDac(LoadPass(circuit, a));
    if (a.kind == kSmbusDac) AcceptSmbusDac(LoadPass(circuit, a));
    // The order matters: each record must move back before the newer one overwrites it. The serial
    // DACs are handled first, while accepted still holds the previous point.
    a.history2 = a.history1;
    a.history1 = a.accepted;
    a.accepted = a.working;
    a.accepted.time = circuit.time;
    switch (a.kind) {
        case kSwitchYard:
            // Consecutive pulses alternate between the outputs.
            if (a.history1.input == 1 && a.accepted.input == 0) {
                a.accepted.inputB = !a.accepted.inputB;
            }
            break;
        case kPhaseDetector:
            if (a.edgeRef || a.edgeFb) {
                // The output reached at an edge becomes the register from which later loads start.
                // Clearing the flags makes each edge count once.
                a.latchedState = static_cast<int>(circuit.state0[a.stateBase + kDecision]);
                a.edgeRef = a.edgeFb = false;
            }
            break;
        case kCounter:
        case kPwmController: AdvanceCounters(a); break;
        default: break;
    }
    if (HasDelay(a.kind)) PlaceDelayBreakpoint(circuit, a);
}

void AcLoadSpecialInstance(Circuit& circuit, const SpecialInstance& a) {
    if (a.kind == kOta) {
        a.gmInputStamp.Add(a.gmInput);
        if (a.Pin(3) != a.Pin(4)) a.gmMultiplierStamp.Add(a.gmMultiplier);
        if (a.gmux != 0 && a.Connected(7)) a.out7.Add(a.gmuxStamped);
    } else if (a.kind == kVaristor) {
        a.gmInputStamp.Add(a.gmInput);
    }
    const Real susceptance = a.cout * circuit.omega;
    if (a.Connected(6)) a.out6.Add(Complex{a.g6Total, susceptance});
    if (a.Connected(7)) a.out7.Add(Complex{a.g7Total, susceptance});
}

void AddSpecialNoise(const Circuit& circuit, const SpecialInstance& a, NoiseData& noise) {
    // Also keeps the divisions by frequency and the gain calculations from running for a noiseless
    // amplifier.
    if (a.kind != kOta || (a.en == 0 && a.in == 0 && a.incm == 0)) return;
    const Real f = noise.frequency;
    // Complex gains are summed before squaring because the same noise enters both inputs: two
    // equal gains g give 4|g|^2, where independent sources would give 2|g|^2.
    const Complex commonMode =
        NoiseGain(circuit, a.Pin(2), a.Pin(8)) + NoiseGain(circuit, a.Pin(1), a.Pin(8));
    // The voltage noise becomes an output current through gmInput. The 1/f term equals the white
    // part at f = enk, so the density there is doubled.
    noise.Add(a, ".en",
              (1 + a.enk / f) * a.en * a.en * a.gmInput * a.gmInput *
                  NoiseGainSquared(circuit, a.Pin(7), a.Pin(8)));
    noise.Add(a, ".in",
              (1 + a.ink / f) * a.in * a.in * NoiseGainSquared(circuit, a.Pin(1), a.Pin(2)));
    noise.Add(a, ".icm", (1 + a.incmk / f) * a.incm * a.incm * std::norm(commonMode));
    noise.AddTotal(a);
}

bool SpecialInstanceStepsAcrossTransition(const Circuit& circuit, const SpecialInstance& a) {
    const Real h = circuit.deltaOld[0];
    const Real* state0 = &circuit.state0[a.stateBase];
    const Real* state1 = &circuit.state1[a.stateBase];
    const bool changed = IsOn(state0[kDecision]) != IsOn(state1[kDecision]);
    if (a.kind == kOnOffController && changed &&
        std::abs(state0[kSampleTime] - state1[kSampleTime]) > a.ttol) {
        return true;
    }
    // Compares the raw levels and not IsOn, so that a change between two levels on the same side
    // of 0.5 counts too.
    if (a.kind == kPhaseDetector && state0[kDecision] != state1[kDecision] && h > a.tripdt) {
        return true;
    }
    // With td 10 ns, a step over 18 ns that contains a transition is refused, as is one longer
    // than tripdt.
    return TimesTransitions(a.kind) && changed && ((a.td != 0 && h > 1.8 * a.td) || h > a.tripdt);
}

void TruncateSpecialInstances(Circuit& circuit, std::span<const SpecialInstance> instances,
                              Real& step) {
    // TruncationError gets its tolerances through the circuit, so they are changed in place here
    // and put back after the loop.
    TaskOptions& options = circuit.options;
    const TaskOptions saved = options;
    options.reltol = 0.002;
    for (const SpecialInstance& a : instances) {
        // Its rules are many; whichever lowers the step, the instance is what set it.
        const Real before = step;
        if (GuardsCrossings(a.kind)) GuardCrossing(circuit, a, step);
        if (HasDelay(a.kind) && a.td != 0 && a.working.pendingTime > 0) {
            const Real remaining = a.td + a.working.pendingTime - circuit.time;
            // Lands on the delayed transition, unless less than a thousandth of the delay remains;
            // a step that short would gain nothing.
            if (0.001 * a.td < remaining && remaining < step) step = remaining;
        }
        switch (a.kind) {
            case kAmp:
                if (a.cout != 0) {
                    options.abstol = saved.abstol;
                    options.reltol = saved.reltol;
                    options.chgtol = saved.chgtol;
                    TruncationError(circuit, a.stateBase + kCharge7, step);
                }
                break;
            case kOnOffController: TruncateOnOffController(circuit, a, step); break;
            case kModulator: TruncateModulator(circuit, a, step); break;
            case kSrFlop: TruncateSrFlop(circuit, a, step); break;
            case kOscillator: TruncateOscillator(circuit, a, step); break;
            case kPwmController: TruncatePwmController(circuit, a, step); break;
            default:
                if (a.cout == 0) break;
                // A varistor's swing follows its input; it keeps the circuit's tolerances.
                if (a.vswing > 0 && std::isfinite(a.vswing)) {
                    // Tolerances scale with the output swing: 5 V gives an abstol of 20 uV.
                    options.abstol = a.vswing * 4e-6;
                    options.chgtol = a.qswing * 4e-6;
                }
                TruncateOutputCharges(circuit, a, step);
                break;
        }
        // A later instance that lowers the step further replaces this record, so the last one
        // written names the instance behind the final step.
        if (step < before) circuit.truncationLimit = {.instance = &a, .step = step};
    }
    options.abstol = saved.abstol;
    options.reltol = saved.reltol;
    options.chgtol = saved.chgtol;
}

}  // namespace vorna::VORNA_SOLVER::special
