/*
 * Reads a run's number as a mixed-radix number with one digit per dimension, so a run's values
 * follow from its number alone.
 */
#include "engine/frontend/step_plan.h"

#include <fmt/printf.h>

#include "base/text.h"

namespace vorna {

std::string StepDimension::Label() const {
    return target == Target::kModelParameter ? name + "(" + modelParameter + ")" : name;
}

std::size_t StepPlan::StepCount() const {
    std::size_t count = 1;
    for (const StepDimension& dimension : dimensions) count *= dimension.values.size();
    return count;
}

// Takes off one digit per dimension, lowest first. With lists of 3 and 2 values, step 4 gives
// index 4 % 3 = 1 and then, from 4 / 3 = 1, index 1.
std::vector<double> StepPlan::ValuesAt(std::size_t step) const {
    std::vector<double> values;
    for (const StepDimension& dimension : dimensions) {
        values.push_back(dimension.values[step % dimension.values.size()]);
        step /= dimension.values.size();
    }
    return values;
}

std::string StepPlan::Describe(std::size_t step) const {
    const std::vector<double> values = ValuesAt(step);
    std::vector<std::string> items;
    for (std::size_t i = 0; i < values.size(); ++i) {
        items.push_back(fmt::sprintf("%s=%.12g", dimensions[i].Label(), values[i]));
    }
    return Join(items, " ");
}

}  // namespace vorna
