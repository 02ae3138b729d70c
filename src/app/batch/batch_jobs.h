/// The table of the switches that do one job and end the program.
#pragma once

#include <optional>

#include "app/batch/batch_job.h"

namespace vorna {

/// Runs the job that the command line asks for and gives the exit code; nothing if it asks for
/// none.
std::optional<int> RunBatchJob(const BatchContext& context);

}  // namespace vorna
