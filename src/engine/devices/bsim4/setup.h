/// What a BSIM4 instance sets up once: its nodes and stamps, and what it takes from its model at
/// each temperature.
#pragma once

#include "engine/devices/bsim4/instance.h"
#include "engine/devices/bsim4/size_params.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Completes the instance's card, and makes its inner nodes, its stamps and its states.
void SetupInstance(Circuit& circuit, Bsim4Instance& fet);

/// Derives the instance's values at the temperature of `process`, and checks them: ends the run if
/// the model is of no use for it.
void PrepareInstance(Circuit& circuit, Bsim4Process& process, Bsim4Instance& fet);

}  // namespace vorna::VORNA_SOLVER::bsim
