/// A linear transfer function by its values on the imaginary axis, and where its pass band lies.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/numeric.h"
#include "engine/core/circuit/circuit.h"
#include "engine/core/device/given.h"

namespace vorna::VORNA_SOLVER {

/// H(j omega). Throws `EngineError` where it is singular.
using FrequencyResponse = std::function<ComplexValue(double omega)>;

/// A response given as rows of a frequency and two values.
struct FrequencyTable {
    enum class Form { Decibels, Magnitude, RealImaginary };

    Given<std::vector<Real>> numbers;
    Form form = Form::Decibels;
    bool radians = false;
    Real delay = 0;

    /// Level beyond the first and last row. `owner` names the instance in messages.
    FrequencyResponse Interpolated(std::string_view owner, RunLog& log) const;
};

/// All in hertz.
struct PassBand {
    double peak = 0;
    double bandwidth = 0;  ///< between the points 3 dB below the peak
    double cutoff = 0;     ///< above it the response is negligible
};

/// Nothing when the magnitude does not fall below `reltol` of its peak by 1 THz.
std::optional<PassBand> FindLaplaceBandwidth(const Circuit& circuit,
                                             const FrequencyResponse& response);

}  // namespace vorna::VORNA_SOLVER
