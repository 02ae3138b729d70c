/// What the power accounting has seen of one instance, for the device to judge against its ratings.
#pragma once

#include <string>
#include <vector>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

struct InstanceAccounting {
    Real lowestVoltage = 0;          ///< of the first terminal against the second
    Real meanAbsoluteCurrent = 0;    ///< into the first terminal
    std::vector<std::string> notes;  ///< for the efficiency report
};

}  // namespace vorna::VORNA_SOLVER
