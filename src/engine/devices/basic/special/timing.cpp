// The timing kinds: the capacitor-timed oscillator, the on-time/off-time controller, the clocked
// pulse-width controller and the sine/cosine modulator.
#include <algorithm>
#include <cmath>

#include "engine/devices/basic/special/load_pass.h"

namespace vorna::VORNA_SOLVER::special {
namespace {

/// A comparator with hysteresis whose state lives in `state`: 1 (or 0 when inverted) at or above
/// threshold + hysteresis, the opposite at or below threshold - hysteresis, else unchanged.
Real HystereticInput(Real v, Real threshold, Real hysteresis, bool invert, Real& state) {
    // With threshold 1 V and hysteresis 0.1 V, the state changes at 0.9 V and 1.1 V and is kept
    // between them. With no hysteresis both tests hold at the threshold itself, and the second one
    // decides.
    if (v <= threshold - hysteresis) state = invert ? 1 : 0;
    if (v >= threshold + hysteresis) state = invert ? 0 : 1;
    return state;
}

/// The table at x for the timing kinds: level beyond its ends.
Real TimingTable(const SpecialInstance& a, Real x) {
    return LookUpTable(a.table, x).value;
}

}  // namespace

// Works out enable, frequency factor and timing current, then picks charge or discharge from the
// voltage on pin 1 and injects the resulting current there. The state drives pin 6, its complement
// pin 7.
void LoadOscillator(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    Circuit& circuit = pass.circuit;
    // A capacitor carries no current in DC, so a small conductance keeps the timing node from
    // floating.
    if (circuit.IsDc()) a.timingCapacitor.Add(10 * circuit.options.gmin);

    Real& enable = pass.State0(kEnableState);
    if (!a.Connected(4)) {
        enable = 1;
    } else {
        HystereticInput(pass.Above8(4), a.vt, a.vh, a.invburst, enable);
    }
    if (a.Connected(5)) {
        const Real go =
            HystereticInput(pass.Above8(5), a.vtgo, a.vhgo, a.invgo, pass.State0(kGoState));
        // enable refers to the state vector, so a low go input also shows in the state that
        // ReadBurstState returns.
        if (go <= 0.5) enable = 0;
    }
    const bool disabled = enable < 0.5;

    if (a.bound.foldback) {
        pass.Evaluate(a.bound.foldback, a.foldbackValue);
    } else {
        a.foldbackValue = 1;
    }
    if (a.bound.freqmult) {
        pass.Evaluate(a.bound.freqmult, a.freqFactor);
    } else if (!a.Connected(3)) {
        a.freqFactor = 1;
    } else if (pass.FirstIteration()) {
        // Taken once per point and then held, so the factor does not move while the iterations
        // converge.
        const Real vf = pass.Above8(3);
        a.freqFactor = a.table.given ? TimingTable(a, vf) : vf;
    }
    const Real f = a.freqFactor;

    Real timingCurrent = 1;
    if (a.Connected(2)) {
        // A source of vextres behind 100 ohms drives the timing resistor.
        constexpr Real kSourceConductance = 0.01;
        a.timingResistor.Add(kSourceConductance);
        // The source is stamped as its Norton equivalent. With vextres 2 V and the pin at 1.9 V,
        // the timing current is 1 mA.
        pass.Inject(2, kSourceConductance * a.vextres);
        timingCurrent = kSourceConductance * (a.vextres - pass.Above8(2));
    }

    const Real vct = pass.Above8(1);
    Real current = 0;
    int state = 0;
    if (pass.OpPass()) {
        // The operating point has no history, so ic picks the starting phase and no timing current
        // flows.
        state = a.ic >= 0.5 ? 0 : 1;
    } else if (disabled) {
        // Pulled down to the lower trip point, and no further.
        state = 1;
        if (vct > a.lowerTrip) {
            // The current is the full discharge current at the upper trip and falls linearly to 0
            // at the lower one, so the voltage settles there without overshoot.
            current = -(vct - a.lowerTrip) * std::abs(timingCurrent * f) * a.idischarge /
                      (a.upperTrip - a.lowerTrip);
        }
    } else {
        // Between the trips the phase goes on as before, which is what makes the circuit
        // oscillate. Both currents get the same minus sign, so the signs of icharge and idischarge
        // set the directions.
        state = vct >= a.upperTrip ? 1 : vct <= a.lowerTrip ? 0 : pass.PreviousState();
        current = -std::abs(f * timingCurrent) * (state == 1 ? a.idischarge : a.icharge);
    }
    if (a.bound.foldback) {
        // The sign of the foldback value selects the phase: 0.5 halves the charging current, -0.5
        // the discharging current, and 0 changes neither.
        if (state == 0 && a.foldbackValue > 0) current *= a.foldbackValue;
        if (state == 1 && a.foldbackValue < 0) current *= -a.foldbackValue;
    }
    a.ctCurrent = current;
    pass.Inject(1, current);
    a.working.sampleValue = pass.State0(kSampleValue) = vct;
    a.working.sampleTime = pass.State0(kSampleTime) = circuit.time;
    a.working.decision = state;

    pass.State0(kDecision) = state;
    pass.x6 = state;
    pass.x7 = 1 - state;
}

void LoadOnOffController(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    Circuit& circuit = pass.circuit;
    const int last = a.accepted.decision;
    // A change is dated to the middle of the step, since it may have happened anywhere within it.
    // From 10 us to 10.2 us, with the last event at 8 us, the elapsed time is 2.1 us.
    const Real tmid = (a.accepted.time + circuit.time) / 2;
    const Real elapsed = tmid - a.accepted.eventTime;
    const Real vfb = pass.Above8(3) - a.ref;

    Real mult = 1;
    if (a.bound.freqmult) {
        // A frequency multiplier of 2 gives 0.5, which halves the durations it is applied to.
        if (pass.FirstIteration()) a.freqFactor = 1 / a.bound.freqmult->Evaluate(circuit);
        mult = a.freqFactor;
    }
    Real offTime = a.minoff;
    if (a.Connected(2)) {
        if (pass.FirstIteration()) {
            const Real vr = std::abs(pass.Above8(2));
            // Without a table the off-time is inversely proportional to the voltage: 0.5 V doubles
            // minoff. The floor of 1 mV prevents a division by zero.
            a.offTime = a.table.given ? TimingTable(a, vr) * a.minoff
                                      : a.minoff / std::max<Real>(vr, 0.001);
        }
        offTime = a.offTime;
    }
    offTime *= mult;

    const Real required = last == 1 ? mult * a.minon : offTime;
    a.working.sampleValue = pass.State0(kSampleValue) = vfb;
    a.working.sampleTime = pass.State0(kSampleTime) = circuit.time;
    pass.bothClamps = false;

    int d = last;
    // This test comes first, so neither the inputs nor maxon can cut an interval short of its
    // minimum.
    if (elapsed < required) {
        // The present interval continues.
    } else if (last == 1 && a.maxon > 0 && elapsed > mult * a.maxon) {
        d = 0;
        a.working.eventTime = tmid;
    } else {
        const bool go = !a.Connected(1) || HystereticInput(pass.Above8(1), a.vtgo, a.vhgo, a.invgo,
                                                           pass.State0(kGoState)) > 0.5;
        const bool feedbackHigh = a.Connected(3) && vfb > 0;
        bool disabled = false;
        if (a.Connected(4)) {
            const Real v = pass.Above8(4);
            a.working.enableValue = pass.State0(kEnableVoltage) = v;
            disabled = HystereticInput(v, a.vt, a.vh, a.invburst, pass.State0(kEnableState)) < 0.5;
        }
        // The enable input only blocks a new on-time; one already running ends through go,
        // feedback or maxon.
        d = go && !feedbackHigh && !(last == 0 && disabled);
        if (d != last) a.working.eventTime = tmid;
    }
    if (circuit.init == Init::Float && d != pass.PreviousState()) pass.Fail();
    a.working.decision = d;
    pass.State0(kDecision) = d;
    const int y = pass.ApplyOutputDelay(d);
    pass.x7 = y;
    pass.x6 = 1 - y;

    if (a.Connected(6) && a.maxon != 0 && offTime != 0) {
        const Real since = circuit.time - a.working.eventTime;
        // Pin 6 becomes a timing ramp: it falls from 1 to -1 over the off-time and rises back over
        // the maximum on-time, passing 0 halfway. The clamp holds it at the end when an interval
        // overruns.
        const Real ramp = y == 0 ? 1 - 2 * since / offTime : 2 * since / (mult * a.maxon) - 1;
        pass.x6 = std::clamp<Real>(ramp, -1, 1);
    }
}

void LoadPwmController(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    Circuit& circuit = pass.circuit;
    const Real slope = a.bound.slope ? pass.Evaluate(a.bound.slope, a.slopeValue) : pass.Above8(4);
    const Real verr = a.bound.verr ? pass.Evaluate(a.bound.verr, a.verrValue) : pass.Above8(5);
    // Positive once the sensed signal has reached the error signal.
    const Real e = pass.V(2) - pass.V(3) + slope - verr - a.vt;

    const bool clock = pass.ConnectedHigh(1);
    a.working.inputA = clock;
    // The comparison is with the accepted point, so every iteration of the present point sees the
    // same edge.
    const bool edge = a.accepted.inputA == 0 && clock;
    const bool turnOn = edge && (e <= 0 || a.forceon);
    a.working.sampleValue = pass.State0(kSampleValue) = e;
    a.working.sampleTime = pass.State0(kSampleTime) = circuit.time;
    const Real onLeft =
        a.accepted.decision == 1 ? a.minon - (circuit.time - a.accepted.eventTime) : 0;

    bool clockHigh = clock;
    if (a.bound.cycles) {
        if (pass.FirstIteration()) {
            a.periodCount = static_cast<int>(a.bound.cycles->Evaluate(circuit));
        }
        a.resetRequest = e > 0;
        a.risingEdge = edge;
        // Holds the clock high until the count reaches periodCount, so one on-time can span
        // several clock periods; -1 sets no limit. The count itself advances only when the point
        // is accepted.
        if (a.cycleCount < a.periodCount || a.periodCount == -1) clockHigh = true;
    }

    int d = 0;
    Reason reason = Reason::kErrorReached;
    // The order of the branches is the priority: a low clock beats the minimum on-time, which
    // beats turn-on and hold. With fullduty the gate survives a low clock as long as e has not
    // risen above 0.
    if (!clockHigh && !(a.fullduty && e <= 0)) {
        reason = Reason::kClockLow;
    } else if (onLeft > 0) {
        d = a.accepted.decision;
        reason = Reason::kMinimumOn;
    } else if (turnOn) {
        d = 1;
        reason = Reason::kTurnOn;
        pass.State0(kTurnOnTime) = a.working.eventTime = circuit.time;
    } else if (e < 0) {
        d = pass.PreviousState();
        reason = Reason::kHold;
    }
    // Tells whether a given reason is still true with the values of this iteration.
    const auto holds = [&](Reason pending) {
        switch (pending) {
            case Reason::kErrorReached: return e >= 0;
            case Reason::kClockLow: return !clockHigh;
            case Reason::kTurnOn: return clockHigh;
            case Reason::kMinimumOn: return onLeft > 0;
            default: return true;
        }
    };
    d = pass.Bookkeep(d, reason, holds, true);
    a.working.decision = d;
    pass.EndGate(d);
}

void LoadModulator(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    const Circuit& circuit = pass.circuit;
    if (a.Connected(3) && !pass.High(3)) {
        // An omega of 0 also lifts the step limit in TruncateModulator.
        a.omega = 0;
        pass.x7 = pass.x6 = 0;
        return;
    }
    const Real u = a.Connected(1) ? pass.Above8(1) : 1;
    const Real amplitude = a.Connected(2) ? pass.Above8(2) : 1;
    // mark and space enter as angular frequencies while table values are multiplied by two pi. An
    // input of 1 gives mark, 0 gives space, and 0.5 the middle.
    const Real omega =
        a.table.given ? kTwoPi * LookUpTable(a.table, u).value : (a.mark - a.space) * u + a.space;
    // The phase goes on from the accepted point, so it stays continuous when the frequency moves.
    const Real phase = (circuit.time - a.accepted.time) * omega + a.accepted.phase;
    // Maps a swing of -1 to 1 onto the drive range 0 to 1 at unit amplitude.
    pass.x7 = (amplitude * std::sin(phase) + 1) / 2;
    pass.x6 = a.Connected(6) ? (amplitude * std::cos(phase) + 1) / 2 : 0;
    a.omega = omega;
    // Kept in the working record, so the phase moves on only when the point is accepted and
    // repeated iterations start from the same place.
    a.working.time = circuit.time;
    a.working.phase = phase;
    a.working.pendingTime = omega;
}

}  // namespace vorna::VORNA_SOLVER::special
