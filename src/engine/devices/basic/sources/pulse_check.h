/// Corrects the times of a PULSE so that it can be simulated, and says what it changed.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/real.h"
#include "engine/frontend/run_log.h"

namespace vorna::VORNA_SOLVER {

/// `numbers` are those of the card of the source `name`, and are changed in place: no time is
/// negative afterwards, no edge is vertical, and the pulse fits into its period.
void CheckPulseTimes(std::string_view name, std::span<Real> numbers, RunLog& log);

}  // namespace vorna::VORNA_SOLVER
