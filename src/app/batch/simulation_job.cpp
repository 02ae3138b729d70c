#include "app/batch/simulation_job.h"

#include "app/batch/netlist_jobs.h"
#include "base/path.h"
#include "engine/run/run_engine.h"

namespace vorna {
namespace {

fs::path NetlistToRun(const BatchContext& context) {
    const fs::path file = context.InputFile();
    if (!HasExtension(file, ".asc") && !HasExtension(file, ".sch")) return file;
    if (!context.commandLine.HasSwitch("Run")) {
        throw BatchFailure("To simulate a schematic, give the switch -Run as well as -b.");
    }
    return WriteNetlistToRun(context);
}

}  // namespace

void RunSimulationJob(const BatchContext& context) {
    const RunRequest request = RunRequest::ForNetlist(
        NetlistToRun(context), EngineSettings::From(context.settings, context.paths));
    EngineHost host;
    RunControl control;
    const RunResult result = RunEngine(request, host, control);
    if (result.Failed()) throw BatchFailure("Fatal Error: " + result.errorText);
}

}  // namespace vorna
