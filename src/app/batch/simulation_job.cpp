#include "app/batch/simulation_job.h"

#include "app/batch/netlist_jobs.h"
#include "base/path.h"
#include "engine/run/run_engine.h"
#include "shell/http_client.h"
#include "update/online/include_download.h"

namespace vorna {
namespace {

/// Asks nobody anything, but does fetch the files that the netlist names by their address.
class BatchHost final : public EngineHost {
public:
    BatchHost(const InternetSettings& internet, fs::path netlist)
        : http_(internet), netlist_(std::move(netlist)) {}

    std::optional<fs::path> DownloadIncludeUrl(const std::string& name, const fs::path& directory,
                                               RunLog& log) override {
        UpdateListener silent;
        return vorna::DownloadIncludeUrl(name, directory / netlist_.filename(), http_, silent, log);
    }

private:
    QtHttpClient http_;
    fs::path netlist_;
};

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
    BatchHost host(context.settings.internet, request.netlist);
    RunControl control;
    const RunResult result = RunEngine(request, host, control);
    if (result.Failed()) throw BatchFailure("Fatal Error: " + result.errorText);
}

}  // namespace vorna
