/// What the special-function device tells the steady-state detector: its error amplifiers, each
/// watched over the cycles of a named clock, and its burst controllers.
#pragma once

#include <span>

#include "engine/core/steady/steady_state_conditions.h"
#include "engine/devices/basic/special/instance.h"

namespace vorna::VORNA_SOLVER::special {

/// Registers every instance that names an `eaclk` and every one that is marked `burst`. The clock
/// of an instance inside a subcircuit is looked for in the same subcircuit.
void CollectSpecialConditions(std::span<SpecialInstance> instances,
                              SteadyStateConditions& conditions);

/// The current into pin 7 at the present solution, without the clamps, plus `ibuck`.
Real SpecialDeviceErrorCurrent(const Circuit& circuit, SpecialInstance& instance);
bool ReadClockState(const Circuit& circuit, const SpecialInstance& instance);
bool ReadBurstState(const Circuit& circuit, const SpecialInstance& instance);

}  // namespace vorna::VORNA_SOLVER::special
