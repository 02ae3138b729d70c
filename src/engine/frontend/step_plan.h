/// The runs that the ".step" and ".temp" cards of a netlist ask for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/frontend/netlist_card.h"

namespace vorna {

struct StepDimension {
    enum class Target { kParameter, kTemperature, kSource, kModelParameter };

    Target target = Target::kParameter;
    std::string name;            ///< The parameter, "temp", the source or the model.
    std::string modelParameter;  ///< Only for kModelParameter.
    std::vector<double> values;
    const NetlistCard* card = nullptr;

    /// The name in the log and in results: "r", "temp", "v1" or "model(parameter)".
    std::string Label() const;
};

struct StepPlan {
    std::vector<StepDimension> dimensions;  ///< At most three; the first varies fastest.

    bool IsStepped() const { return !dimensions.empty(); }

    /// The number of runs: 1 when nothing is stepped.
    std::size_t StepCount() const;

    /// The value of each dimension in a run.
    std::vector<double> ValuesAt(std::size_t step) const;

    /// "r=1000 temp=27", as it follows ".step " in the log.
    std::string Describe(std::size_t step) const;
};

}  // namespace vorna
