#include "app/batch/simulation_job.h"

#include "engine/run/run_engine.h"

namespace vorna {

void RunSimulationJob(const BatchContext& context) {
    const RunRequest request = RunRequest::ForNetlist(
        context.InputFile(), EngineSettings::From(context.settings, context.paths));
    EngineHost host;
    RunControl control;
    const RunResult result = RunEngine(request, host, control);
    if (result.Failed()) throw BatchFailure("Fatal Error: " + result.errorText);
}

}  // namespace vorna
