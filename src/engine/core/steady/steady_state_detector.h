/// Watches a switching regulator at each accepted point of a transient run and tells when it has
/// settled: when the mean current of every error amplifier over each of its last ten clock cycles
/// lies within `sstol` of its full scale, or when the last bursts of a burst controller repeat
/// within `sstol` of their period.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/steady/steady_state_conditions.h"

namespace vorna::VORNA_SOLVER {

class SteadyStateDetector {
public:
    /// The settled clock cycles in a row that make a steady state.
    static constexpr size_t kSettledCycles = 10;
    /// The burst periods in a row that must agree.
    static constexpr size_t kRepeatedBursts = 3;

    SteadyStateDetector(SteadyStateConditions conditions, Real tolerance);

    bool HasConditions() const { return !amps_.empty() || !bursts_.empty(); }
    bool HasErrorAmps() const { return !amps_.empty(); }

    struct Observation {
        bool cycleEnded = false;    ///< a clock cycle of an error amplifier ended here
        bool burstStarted = false;  ///< a burst controller began a burst here
    };
    /// At an accepted point, with the circuit at its solution. While not `accumulating` (the
    /// sources are still ramping up) nothing is averaged or counted.
    Observation Observe(const Circuit& circuit, bool accumulating);

    enum class Verdict { Unsettled, ErrorAmpsSettled, BurstsRepeat };
    Verdict Judge() const;

    /// What was seen so far no longer counts: a load step has been thrown.
    void Restart();

private:
    struct AmpWatch {
        ErrorAmpCondition condition;
        bool seen = false;  ///< the fields below hold the last point
        bool clock = false;
        Real current = 0;
        Real time = 0;
        bool inCycle = false;  ///< a rising edge began the cycle under way
        Real integral = 0;     ///< of the current, over the cycle under way
        Real elapsed = 0;
        std::deque<Real> means;  ///< of the last cycles, newest last
    };
    struct BurstWatch {
        BurstController controller;
        bool seen = false;
        bool state = false;
        std::deque<Real> starts;  ///< of the last bursts, newest last
    };

    static bool Observe(AmpWatch& amp, const Circuit& circuit, bool accumulating);
    static bool Observe(BurstWatch& burst, const Circuit& circuit, bool accumulating);
    bool Settled(const AmpWatch& amp) const;
    bool Repeats(const BurstWatch& burst) const;

    std::vector<AmpWatch> amps_;
    std::vector<BurstWatch> bursts_;
    Real tolerance_;
};

}  // namespace vorna::VORNA_SOLVER
