/// The switch "b": simulates a netlist, or with "Run" a schematic, and writes the waveform file
/// and the log beside it.
#pragma once

#include "app/batch/batch_job.h"

namespace vorna {

void RunSimulationJob(const BatchContext& context);

}  // namespace vorna
