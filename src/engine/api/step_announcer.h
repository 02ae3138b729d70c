/// Tells the log and the host which run of a stepped simulation begins.
#pragma once

#include <string>

#include "engine/api/engine_host.h"
#include "engine/frontend/run_log.h"
#include "engine/frontend/step_plan.h"
#include "waveform/data/step_table.h"

namespace vorna {

struct StepAnnouncer {
    const StepPlan& plan;
    std::size_t step;
    EngineHost& host;
    RunLog& log;
    StepTable& table;  ///< of the runs announced so far

    /// An analysis with outer sweeps of its own divides the step into `curveCount` curves, and
    /// announces each with their `values`. Nothing is said when there is only one curve in all.
    void Announce(const std::string& values = {}, std::size_t curve = 0,
                  std::size_t curveCount = 1) const;
};

}  // namespace vorna
