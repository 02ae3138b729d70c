/// What becomes of each accepted time point: a row of the waveform file, a sample of the power
/// accounting, and the moment to act on the user's requests about both.
#pragma once

#include <optional>

#include "engine/core/analysis/analyses.h"
#include "engine/core/output/signals.h"
#include "engine/core/transient/power_accounting.h"

namespace vorna::VORNA_SOLVER {

class TransientRecorder {
public:
    TransientRecorder(AnalysisJob& job, const TransientCard& card);

    /// Records the circuit's present solution as that of `time`.
    void Record(Real time);
    /// At the stop time, or when the run is halted.
    void Finish();

private:
    void ServeRequest(Real time);
    void EndAccounting();

    AnalysisJob& job_;
    SignalList list_;
    Real origin_;  ///< the simulated time of stored time 0; nothing before it is written
    std::optional<PowerAccounting> accounting_;
};

}  // namespace vorna::VORNA_SOLVER
