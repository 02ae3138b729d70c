/// The switches "netlist", "PCBnetlist" and "sub": write a netlist beside the schematic.
#pragma once

#include "app/batch/batch_job.h"

namespace vorna {

void RunNetlistJob(const BatchContext& context);
void RunPcbNetlistJob(const BatchContext& context);
/// Also copies it into the library's subcircuit directory.
void RunSubcircuitJob(const BatchContext& context);

/// Writes the schematic's netlist for a simulation, and returns its path.
std::filesystem::path WriteNetlistToRun(const BatchContext& context);

}  // namespace vorna
