/// The impulse responses of frequency-domain traces, written as a .imp file.
#pragma once

#include "waveform/data/spectra/transform_file.h"

namespace vorna {

/// The responses are to an impulse of 1 volt-second, with 1 / (2 * highestFrequency) between rows.
/// Returns the path of the file. Throws `WaveformError`.
std::filesystem::path WriteImpulseFile(RawDataset& dataset, const TransformRequest& request,
                                       double highestFrequency);

}  // namespace vorna
