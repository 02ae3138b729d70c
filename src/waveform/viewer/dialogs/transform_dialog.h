/// The dialogs that choose the traces to transform: "Select Waveforms to include in FFT" for
/// time-domain data, and its impulse response twin for frequency-domain data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/notation.h"
#include "waveform/data/spectra/windows.h"

namespace vorna {

struct TransformChoices {
    int samplesExponent = 14;
    int smoothingPasses = 2;
    FftWindow window = FftWindow::None;
    double beta = 7;
};

enum class TimeRangeChoice { Extent, Zoom, Typed };

struct TransformDialogRequest {
    bool impulseResponse = false;  ///< Only the traces and the number of samples are chosen.
    std::vector<std::string> names;
    std::vector<bool> preselected;  ///< Of the same length.
    double extentStart = 0;
    double extentEnd = 0;
    double zoomStart = 0;
    double zoomEnd = 0;
    TransformChoices choices;
    Notation notation;
};

struct TransformDialogAnswer {
    std::vector<std::string> chosen;
    TransformChoices choices;
    double start = 0;
    double end = 0;
};

std::optional<TransformDialogAnswer> RunTransformDialog(const TransformDialogRequest& request);

}  // namespace vorna
