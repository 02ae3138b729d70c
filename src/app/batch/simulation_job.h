/// The switch "b": simulates a netlist, and writes the waveform file and the log beside it.
#pragma once

#include "app/batch/batch_job.h"

namespace vorna {

void RunSimulationJob(const BatchContext& context);

}  // namespace vorna
