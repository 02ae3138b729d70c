/// Runs a file of .meas cards on waveforms that have already been simulated.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "waveform/data/measure/measure_context.h"

namespace vorna {

/// The script's name with the extension ".mout", or with a second one if that is its own.
std::filesystem::path MeasureOutputPath(const std::filesystem::path& script);

/// Runs the .meas cards of a script or netlist, with its .param and .func cards, and writes the
/// report. Returns the message when it can't; a measurement that fails is noted in the report.
std::optional<std::string> RunMeasureScript(const std::filesystem::path& script,
                                            const std::filesystem::path& output,
                                            MeasureContext context);

}  // namespace vorna
