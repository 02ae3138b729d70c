/// Integrates a trace over the part of it that a pane shows: average and RMS or energy, total
/// noise, or bandwidth.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "waveform/viewer/model/plot_pane.h"

namespace vorna {

/// All that its dialog shows.
struct TraceMeasurement {
    struct Row {
        std::string label;  ///< "Average:"
        std::string text;   ///< "801.3mV"
        double value = 0;
    };

    std::string title;
    std::vector<Row> rows;
    std::size_t mainRow = 0;  ///< It gets the keyboard focus.
};

/// Nothing in an eye diagram. Throws `WaveformError` with the reason if it cannot be measured.
std::optional<TraceMeasurement> MeasureTrace(const PlotPane& pane, std::size_t trace, bool running);

}  // namespace vorna
