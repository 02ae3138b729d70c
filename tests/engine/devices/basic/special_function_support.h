/// What the tests of the special-function device read from a transient: crossings and periods of
/// saved signals, between or at the stored points.
#pragma once

#include <cmath>
#include <string_view>
#include <vector>

#include "tests/engine/support/engine_test.h"

namespace vorna {

/// Keeps every computed point of a transient.
inline constexpr std::string_view kNoCompression = ".options plotwinsize=0\n";

/// The times at which a saved signal rises through `level`, between stored points.
inline std::vector<double> RisingCrossings(const Results& run, std::string_view name,
                                           double level) {
    const std::vector<double> time = run.Values("time");
    const std::vector<double> value = run.Values(name);
    std::vector<double> crossings;
    for (size_t i = 1; i < time.size(); ++i) {
        if (value[i - 1] < level && value[i] >= level) {
            const double share = (level - value[i - 1]) / (value[i] - value[i - 1]);
            crossings.push_back(time[i - 1] + share * (time[i] - time[i - 1]));
        }
    }
    return crossings;
}

inline double LastPeriod(const Results& run, std::string_view name, double level) {
    const std::vector<double> crossings = RisingCrossings(run, name, level);
    if (crossings.size() < 2) return 0;
    return crossings.back() - crossings[crossings.size() - 2];
}

/// The mean of the periods after the first, between rising crossings of `level`.
inline double MeanPeriod(const Results& run, std::string_view name, double level) {
    const std::vector<double> crossings = RisingCrossings(run, name, level);
    if (crossings.size() < 3) return 0;
    return (crossings.back() - crossings[1]) / static_cast<double>(crossings.size() - 2);
}

/// The time of the first stored point at which a signal is at or above `level`.
inline double FirstPointAtOrAbove(const Results& run, std::string_view name, double level) {
    const std::vector<double> time = run.Values("time");
    const std::vector<double> value = run.Values(name);
    for (size_t i = 0; i < time.size(); ++i) {
        if (value[i] >= level) return time[i];
    }
    return HUGE_VAL;
}

}  // namespace vorna
