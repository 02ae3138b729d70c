/// The spectra of time-domain traces, written as a .fft file.
#pragma once

#include "waveform/data/spectra/transform_file.h"
#include "waveform/data/spectra/windows.h"

namespace vorna {

struct FftOptions {
    double startTime = 0;
    double endTime = 0;
    int smoothingPasses = 2;  ///< Together they reach over twice as many samples, and one.
    FftWindow window = FftWindow::None;
    double beta = 7;
};

/// Throws `WaveformError` unless the range ends after it starts and lies within the data from
/// `first` to `last`, give or take what showing it to six digits rounds away.
void CheckFftTimeRange(double first, double last, double startTime, double endTime);

/// Bins are RMS amplitudes; a window removes the mean first, and its bin. Returns the path of the
/// file. Throws `WaveformError`, also for a time range that is empty or leaves the data.
std::filesystem::path WriteFftFile(RawDataset& dataset, const TransformRequest& request,
                                   const FftOptions& options);

}  // namespace vorna
