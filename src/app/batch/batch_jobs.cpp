#include "app/batch/batch_jobs.h"

#include <cstdlib>
#include <ostream>

#include "app/batch/encrypt_job.h"
#include "app/batch/fast_access_job.h"
#include "app/batch/netlist_jobs.h"
#include "app/batch/release_job.h"
#include "app/batch/simulation_job.h"
#include "base/encoding.h"

namespace vorna {
namespace {

struct BatchJob {
    std::string_view switchName;
    void (*run)(const BatchContext& context);
};

/// Of several switches, the one that is first here wins.
constexpr BatchJob kBatchJobs[] = {
    // The installation.
    {"genweb update", RunReleaseJob},

    // Netlists of a schematic, and files that are rewritten in place.
    {"netlist", RunNetlistJob},
    {"PCBnetlist", RunPcbNetlistJob},
    {"FastAccess", RunFastAccessJob},
    {"encrypt", RunEncryptJob},

    // What is done with the schematic or netlist, were it opened in a window.
    {"sub", RunSubcircuitJob},
    {"b", RunSimulationJob},
};

}  // namespace

std::optional<int> RunBatchJob(const BatchContext& context) {
    for (const BatchJob& job : kBatchJobs) {
        if (!context.commandLine.HasSwitch(job.switchName)) continue;
        try {
            job.run(context);
            return EXIT_SUCCESS;
        } catch (const std::runtime_error& failure) {
            const std::string_view text = failure.what();
            if (!text.empty()) context.errors << MixedTextToUtf8(text) << '\n';
            return EXIT_FAILURE;
        }
    }
    return std::nullopt;
}

}  // namespace vorna
