/// The way into the engine: simulate a netlist, and write its waveform file and its log.
#pragma once

#include "engine/api/engine_host.h"
#include "engine/api/run_control.h"
#include "engine/api/run_request.h"

namespace vorna {

namespace normal {
RunResult EngineMain(const RunRequest& request, EngineHost& host, RunControl& control);
}
namespace alternate {
RunResult EngineMain(const RunRequest& request, EngineHost& host, RunControl& control);
}

/// Runs on the calling thread, in the build that the settings choose. Failures come back in the
/// result. Runs share nothing, so several may be under way at once.
inline RunResult RunEngine(const RunRequest& request, EngineHost& host, RunControl& control) {
    const bool extended = request.settings.solver == Solver::Alternate;
    return (extended ? alternate::EngineMain : normal::EngineMain)(request, host, control);
}

}  // namespace vorna
