/*
 * Watches the solution point by point and judges whether the circuit has become periodic. Each
 * observed point updates a watch for every amplifier and burst controller, which keeps a short
 * history of cycle means or burst starts; the verdict is drawn from these histories alone. Points
 * must come in order of time, since integrals and edges are taken against the point before.
 */
#include "engine/core/steady/steady_state_detector.h"

#include <algorithm>

#include "engine/core/circuit/circuit.h"

namespace vorna::VORNA_SOLVER {

SteadyStateDetector::SteadyStateDetector(SteadyStateConditions conditions, Real tolerance)
    : tolerance_(tolerance) {
    for (ErrorAmpCondition& condition : conditions.ErrorAmps()) {
        amps_.push_back({.condition = std::move(condition)});
    }
    for (BurstController& controller : conditions.BurstControllers()) {
        bursts_.push_back({.controller = std::move(controller)});
    }
}

SteadyStateDetector::Observation SteadyStateDetector::Observe(const Circuit& circuit,
                                                              bool accumulating) {
    Observation seen;
    // The operator |= does not short-circuit, so every watch takes in this point even after one
    // has reported an edge.
    for (AmpWatch& amp : amps_) seen.cycleEnded |= Observe(amp, circuit, accumulating);
    for (BurstWatch& burst : bursts_) seen.burstStarted |= Observe(burst, circuit, accumulating);
    return seen;
}

/// Integrates the current by the trapezoidal rule; true when a cycle ended at this point.
bool SteadyStateDetector::Observe(AmpWatch& amp, const Circuit& circuit, bool accumulating) {
    const bool clock = amp.condition.clockState(circuit);
    const Real current = amp.condition.errorCurrent(circuit);
    const Real time = circuit.time;
    if (accumulating && amp.seen) {
        // Currents of 2 and then 4 over a step of 0.5 add 1.5 to the integral.
        amp.integral += (current + amp.current) / 2 * (time - amp.time);
        amp.elapsed += time - amp.time;
    } else {
        // A gap in accumulation spoils the cycle under way, so its part is dropped; means already
        // stored stay.
        amp.integral = amp.elapsed = 0;
        amp.inCycle = false;
    }
    bool ended = false;
    if (accumulating && amp.seen && clock && !amp.clock) {
        // The first rising edge only opens a cycle, as the stretch before it may be incomplete.
        if (amp.inCycle && amp.elapsed > 0) {
            amp.means.push_back(amp.integral / amp.elapsed);
            if (amp.means.size() > kSettledCycles) amp.means.pop_front();
            ended = true;
        }
        amp.integral = amp.elapsed = 0;
        amp.inCycle = true;
    }
    amp.seen = true;
    amp.clock = clock;
    amp.current = current;
    amp.time = time;
    return ended;
}

bool SteadyStateDetector::Observe(BurstWatch& burst, const Circuit& circuit, bool accumulating) {
    const bool state = burst.controller.burstState(circuit);
    // A burst already high at the first point seen is no start, as its edge was missed.
    const bool started = accumulating && burst.seen && state && !burst.state;
    if (started) {
        burst.starts.push_back(circuit.time);
        // One start more than the periods to compare, since each period lies between two starts.
        if (burst.starts.size() > kRepeatedBursts + 1) burst.starts.pop_front();
    }
    burst.seen = true;
    burst.state = state;
    return started;
}

bool SteadyStateDetector::Settled(const AmpWatch& amp) const {
    const Real limit = tolerance_ * std::abs(amp.condition.fullScale);
    return amp.means.size() == kSettledCycles &&
           std::ranges::all_of(amp.means, [&](Real mean) { return std::abs(mean) <= limit; });
}

bool SteadyStateDetector::Repeats(const BurstWatch& burst) const {
    if (burst.starts.size() < kRepeatedBursts + 1) return false;
    for (size_t i = 2; i < burst.starts.size(); ++i) {
        const Real period = burst.starts[i] - burst.starts[i - 1];
        const Real before = burst.starts[i - 1] - burst.starts[i - 2];
        if (std::abs(period - before) > tolerance_ * period) return false;
    }
    return true;
}

SteadyStateDetector::Verdict SteadyStateDetector::Judge() const {
    if (std::ranges::any_of(bursts_, [&](const BurstWatch& b) { return Repeats(b); })) {
        return Verdict::BurstsRepeat;
    }
    // Without the test for empty, all_of would call a circuit with no amplifiers settled.
    if (!amps_.empty() &&
        std::ranges::all_of(amps_, [&](const AmpWatch& amp) { return Settled(amp); })) {
        return Verdict::ErrorAmpsSettled;
    }
    return Verdict::Unsettled;
}

// Keeps the last sample and levels, so a burst under way is not taken for a new one.
void SteadyStateDetector::Restart() {
    for (AmpWatch& amp : amps_) {
        amp.means.clear();
        amp.inCycle = false;
        amp.integral = amp.elapsed = 0;
    }
    for (BurstWatch& burst : bursts_) burst.starts.clear();
}

}  // namespace vorna::VORNA_SOLVER
