/// One Newton iteration of a BSIM4 instance: its load, and the test of whether it has converged.
#pragma once

#include "engine/devices/bsim4/instance.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Evaluates the instance at the present iterate and stamps it.
void LoadInstance(Circuit& circuit, Bsim4Instance& fet);

/// Whether the currents of the last load, carried along their slopes to the new solution, stay
/// within tolerance.
bool InstanceConverged(const Circuit& circuit, const Bsim4Instance& fet);

}  // namespace vorna::VORNA_SOLVER::bsim
