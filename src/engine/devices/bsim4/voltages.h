/// The voltages at which a BSIM4 instance is loaded, and how they are kept in its states.
#pragma once

#include "engine/devices/bsim4/instance.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Sets the voltages of this load, by the state of the iteration: the starting ones, the predicted
/// or kept ones, or the present iterate with its step limited; and keeps them in the states.
/// Reports a limited step as not yet converged.
void ChooseVoltages(Circuit& circuit, Bsim4Instance& fet);

/// Keeps `v` in the states from `base` on.
void StoreVoltages(Circuit& circuit, int base, const Bsim4Voltages& v);

}  // namespace vorna::VORNA_SOLVER::bsim
