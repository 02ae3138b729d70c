/// The experiments that a demo circuit's window offers in place of free analyses.
#pragma once

#include "platform/commands/command.h"

namespace vorna::cmd::demo {

// The window also starts this one by itself when it opens.
inline constexpr Command kFindSteadyState{
    "&Find Steady State", "run",
    "Find steady state operating point of this SMPS and compute efficiency."};
inline constexpr Command kStartUpTransient{"Start Up Transient", "",
                                           "Compute the behavior of this SMPS from the time it is "
                                           "turned on until it reaches steady state."};
// Enabled only when the header gives a load current, from which the step is computed.
inline constexpr Command kStepResponse{"Step &Response", "",
                                       "Compute the step-load response of this SMPS."};
// The menu entry is enabled only during a load step run, but the key also works in the other
// experiments.
inline constexpr Command kThrowStep{
    "Throw Step", "", "Take the steady state as reached and throw the load step", "Ctrl+T"};

}  // namespace vorna::cmd::demo
