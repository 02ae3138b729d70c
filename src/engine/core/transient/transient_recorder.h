/// What becomes of each accepted time point: a row of the waveform file, a sample of the power
/// accounting, an observation of the steady-state detector, and the moment to act on the user's
/// requests about them.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/analysis/analyses.h"
#include "engine/core/fra/frequency_response.h"
#include "engine/core/output/signals.h"
#include "engine/core/steady/steady_state_detector.h"
#include "engine/core/transient/power_accounting.h"

namespace vorna::VORNA_SOLVER {

class TransientRecorder {
public:
    /// The cycles that are accounted once the circuit has settled.
    static constexpr int kAccountedCycles = 10;

    /// `conditions` are those of a run that looks for a steady state, `response` that of a run
    /// with `fra`.
    TransientRecorder(AnalysisJob& job, const TransientCard& card,
                      std::optional<SteadyStateConditions> conditions,
                      std::optional<FrequencyResponse> response);

    /// Records the circuit's present solution as that of `time`.
    void Record(Real time);
    /// The values that `Record` would write now.
    std::vector<Real> Row() const;
    /// As `Record(0)`, with the values of `row`, made of those of `Row`, in the file.
    void RecordStart(std::span<const Real> row);
    /// True when a steady state has ended the run before its stop time.
    bool Done() const { return phase_ == Phase::Done; }
    /// At the stop time, or when the run is halted.
    void Finish();

private:
    enum class Phase { Settling, Accounting, Done };

    template <class ValueOf>
    void Write(Real time, const ValueOf& valueOf);
    void ServeRequest(Real time);
    void WatchSteadyState(Real time);
    void ReachSteadyState(Real time, SteadyStateDetector::Verdict verdict);
    void CountAccountedCycle(Real time, const SteadyStateDetector::Observation& seen);
    void ThrowLoadStep(Real time);
    void EndAccounting();
    void WriteFrequencyResponse();

    AnalysisJob& job_;
    std::vector<Signal> signals_;  ///< those that the rows hold
    Real origin_;  ///< the simulated time of stored time 0; nothing before it is written
    std::optional<PowerAccounting> accounting_;

    std::optional<FrequencyResponse> response_;

    std::optional<SteadyStateDetector> detector_;
    Phase phase_ = Phase::Settling;
    bool keepsPast_;  ///< `nodiscard`
    bool discarded_ = false;
    bool countsBursts_ = false;  ///< the accounted cycles are bursts, not clock cycles
    int accountedCycles_ = 0;
};

}  // namespace vorna::VORNA_SOLVER
