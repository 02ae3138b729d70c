/// Turns a frequency response into an impulse response: sampled by FFT, cut off where it has died
/// away, and reduced to the corners of a polyline.
#pragma once

#include <string>
#include <vector>

#include "engine/devices/basic/table.h"
#include "engine/devices/basic/transfer/frequency_response.h"

namespace vorna::VORNA_SOLVER {

/// What the instance says of the sampling; 0 leaves a choice to the program.
struct SamplingChoices {
    int nfft = 0;
    Real window = 0;     ///< s
    Real tolerance = 0;  ///< in units of `reltol`
};

/// The value over time, from time 0 to a last point whose value is 0. Describes itself in the log,
/// and in the file `fileName` of the netlist's directory unless that is empty.
std::vector<Table::Point> BuildImpulseResponse(Circuit& circuit, std::string_view owner,
                                               const FrequencyResponse& response,
                                               const SamplingChoices& choices,
                                               const std::string& fileName);

}  // namespace vorna::VORNA_SOLVER
