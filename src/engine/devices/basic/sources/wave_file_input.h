/// Reads one channel of a PCM sound file (RIFF/WAVE) as the table of a piecewise linear source.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/real.h"
#include "engine/frontend/run_log.h"

namespace vorna::VORNA_SOLVER {

struct WaveFileRequest {
    std::string_view instance;
    std::string_view fileName;  ///< As the card gives it; ".wav" may be left out.
    int channel = 0;            ///< One that the file lacks is replaced, with a note in the log.
};

/// Time, value, time, value ... with full scale at ±1. A relative name is looked up in
/// `directory`. A file that is missing, damaged or not PCM is fatal.
std::vector<Real> WaveFileInput(const WaveFileRequest& request,
                                const std::filesystem::path& directory, RunLog& log);

}  // namespace vorna::VORNA_SOLVER
