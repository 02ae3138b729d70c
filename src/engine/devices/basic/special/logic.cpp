// The digital kinds: gates, the Schmitt trigger, the flip-flops, the switch yard and the counter.
#include "base/numeric.h"
#include "engine/devices/basic/special/load_pass.h"

namespace vorna::VORNA_SOLVER::special {
namespace {

// Each digital kind turns pin voltages into a decision of 0 or 1. The gates, the Schmitt trigger
// and the flip-flops hand it to EndGate, which delays it and drives pins 7 and 6; the switch yard
// and the counter set the drive fractions themselves. The Schmitt trigger and the flip-flops first
// pass through Bookkeep, which withdraws a decision whose cause vanishes during the iterations.
// Clock edges are found by comparing the present level with the accepted record, so a load must
// also leave the present level in the working record.
constexpr int kInputPins = 5;

int HighInputCount(const LoadPass& pass) {
    int count = 0;
    for (int pin = 1; pin <= kInputPins; ++pin) count += pass.ConnectedHigh(pin);
    return count;
}

int ConnectedInputCount(const LoadPass& pass) {
    int count = 0;
    for (int pin = 1; pin <= kInputPins; ++pin) count += pass.a.Connected(pin);
    return count;
}

/// a mod n in [0, n).
int Modulo(int a, int n) {
    // The remainder takes the sign of a, so -3 over 8 gives -3 and is lifted to 5. n must be
    // positive; LoadCounter leaves before calling this with a count of zero.
    const int r = a % n;
    return r < 0 ? r + n : r;
}

}  // namespace

void LoadAnd(LoadPass& pass) {
    // Unconnected pins drop out of both counts: two high of three connected gives 0, and with
    // nothing connected 0 == 0 gives 1.
    int d = HighInputCount(pass) == ConnectedInputCount(pass);
    // SetUpLogic has already reduced the initial condition to 0 or 1.
    if (pass.HeldAtIc()) d = pass.a.ic > 0.5;
    pass.EndGate(d);
}

void LoadOr(LoadPass& pass) {
    int d = HighInputCount(pass) > 0;
    if (pass.HeldAtIc()) d = pass.a.ic > 0.5;
    pass.EndGate(d);
}

/// Exactly one input high; three high inputs give 0.
void LoadXor(LoadPass& pass) {
    pass.EndGate(HighInputCount(pass) == 1);
}

void LoadSchmitt(LoadPass& pass) {
    const SpecialInstance& a = pass.a;
    const Real vin = pass.V(1) - pass.V(2);
    // A reference into the state vector: between the two trip levels neither branch writes it, and
    // that is the hysteresis. With vt = 2 and vh = 0.5, 1.5 V or less gives 0, 2.5 V or more gives
    // 1, and 2 V keeps the old value.
    Real& state = pass.State0(kEnableState);
    Reason region = Reason::kHold;
    if (vin <= a.vt - a.vh) {
        state = 0;
        region = Reason::kLow;
    } else if (vin >= a.vt + a.vh) {
        state = 1;
        region = Reason::kHigh;
    }
    if (pass.HeldAtIc()) state = a.ic;
    // A change stands only while the input stays in the region that caused it. If a later
    // iteration falls back between the trip levels, the region is kHold and the change is
    // withdrawn.
    const int d = pass.Bookkeep(
        state > 0.5, region, [&](Reason pending) { return pending == region; }, false);
    pass.EndGate(d);
}

void LoadSrFlop(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    const bool set = pass.ConnectedHigh(1);
    const bool reset = pass.ConnectedHigh(2);
    if (a.Connected(2)) {
        // For predicting when the reset input crosses its threshold.
        a.working.sampleValue = pass.State0(kSampleValue) = pass.V(2) - pass.thr;
        a.working.sampleTime = pass.State0(kSampleTime) = pass.circuit.time;
    }
    int d = pass.PreviousState();
    Reason reason = Reason::kHold;
    // Reset is tested first, so it wins when both inputs are high; with both low the previous
    // decision stays.
    if (reset) {
        d = 0;
        reason = Reason::kReset;
    } else if (set) {
        d = 1;
        reason = Reason::kSet;
    }
    const auto holds = [&](Reason pending) {
        switch (pending) {
            case Reason::kSet: return set && !reset;
            case Reason::kReset: return reset;
            default: return true;
        }
    };
    pass.EndGate(pass.Bookkeep(d, reason, holds, true));
}

void LoadDFlop(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    // An unconnected D reads as high, so every clock edge then sets the output.
    const bool data = !a.Connected(1) || pass.High(1);
    const bool clock = pass.High(3);
    a.working.inputA = clock;
    // Measured against the accepted point and not the last iteration, so the edge stays visible
    // through all iterations of a time point.
    const bool edge = a.accepted.inputA == 0 && clock;
    const bool preset = pass.ConnectedHigh(4);
    const bool clear = pass.ConnectedHigh(5);
    // D tied to the complementary output: D changes as soon as the output does, so it is sampled
    // once in the point.
    const bool toggles = a.Connected(1) && a.Pin(1) == a.Pin(6);

    int d = pass.PreviousState();
    Reason reason = Reason::kHold;
    if (preset && clear) {
        // Both at once hold the state.
    } else if (clear) {
        d = 0;
        reason = Reason::kClear;
    } else if (preset) {
        d = 1;
        reason = Reason::kPreset;
    } else if (edge && toggles) {
        const bool togglePending = a.decisionPending && a.pendingReason == Reason::kToggle;
        // The sample is renewed only when no toggle is pending. With the output at 0, D is 1 and
        // the sample 1; once the output turns, D reads 0, yet d stays 1. Reading D again would
        // turn the decision back on each iteration.
        if (!a.toggleSampled || !togglePending) {
            a.toggleSample = data;
            a.toggleSampled = true;
        }
        d = a.toggleSample;
        reason = Reason::kToggle;
    } else if (edge) {
        d = data;
        reason = data ? Reason::kClockedHigh : Reason::kClockedLow;
    }
    const auto holds = [&](Reason pending) {
        switch (pending) {
            case Reason::kClockedHigh: return edge && data;
            case Reason::kClockedLow: return edge && !data;
            case Reason::kClear: return clear;
            case Reason::kPreset: return preset;
            // D is left out here, because a toggle itself changes D.
            case Reason::kToggle: return edge;
            default: return true;
        }
    };
    pass.EndGate(pass.Bookkeep(d, reason, holds, true));
}

/// Consecutive input pulses appear alternately on pins 6 and 7; accept turns the steering flag
/// at every falling edge.
void LoadSwitchYard(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    const int in = pass.ConnectedHigh(1);
    if (a.working.inputB == 0) {
        pass.x6 = in;
        pass.x7 = 0;
    } else {
        pass.x7 = in;
        pass.x6 = 0;
    }
    // A changed input asks for another iteration; storing the decision below lets the next load
    // find it unchanged.
    if (pass.circuit.init == Init::Float && in != pass.PreviousState()) pass.Fail();
    pass.State0(kDecision) = in;
    a.working.input = in;
}

void LoadCounter(LoadPass& pass) {
    SpecialInstance& a = pass.a;
    const bool clock = pass.High(1);
    a.working.inputA = clock;
    a.risingEdge = a.accepted.inputA == 0 && clock;
    // The counts are fixed for the whole solve, so the iterations cannot shift the output pattern.
    if (pass.FirstIteration()) {
        a.periodCount = static_cast<int>(a.bound.cycles->Evaluate(pass.circuit) + 0.5);
        a.offsetCount =
            a.bound.offset ? RoundToInt(static_cast<double>(a.bound.offset->Evaluate(pass.circuit)))
                           : a.periodCount >> 1;
        a.clockShift = a.bound.slope
                           ? RoundToInt(static_cast<double>(a.bound.slope->Evaluate(pass.circuit)))
                           : 0;
    }
    const int n = a.periodCount;
    // Also keeps Modulo from dividing by zero.
    if (n == 0) {
        pass.x7 = pass.x6 = 0;
        return;
    }
    // Rounded to whole cycles: n = 10 with a duty of 0.25 gives 3; without a duty it is half the
    // period, 5.
    const int high = a.duty.given ? static_cast<int>(n * a.duty + 0.5) : n >> 1;
    const int k = a.cycleCount;
    // With n = 10, high = 5 and an offset of 5, k = 3 gives x7 = 1 and x6 = 0, since -2 wraps to
    // 8; k = 7 gives the reverse.
    pass.x7 = Modulo(k, n) < high;
    pass.x6 = Modulo(k - a.offsetCount, n) < high;
    constexpr Real kPulseCurrent = 0.001;
    if (a.Connected(5)) {
        if (a.pseudo == 0) {
            if (Modulo(k - a.clockShift, n) < n >> 1) pass.Inject(5, kPulseCurrent);
        } else {
            // Integer division holds the seed for a run of edges: with pseudo = 4, edges 0 to 3
            // share seed 0 and edge 4 starts seed 1.
            const unsigned seed =
                static_cast<unsigned>(a.edgeCount) / static_cast<unsigned>(*a.pseudo);
            pass.Inject(5, RandomOfSeed(seed) * a.iout);
        }
    }
    // Lags pin 7 by twice the offset: with n = 12 and an offset of 4, pins 7, 6 and 4 start their
    // high parts at counts 0, 4 and 8.
    if (a.Connected(4) && Modulo(k - 2 * a.offsetCount, n) < high) pass.Inject(4, kPulseCurrent);
}

}  // namespace vorna::VORNA_SOLVER::special
