/// The search for an operating point: direct Newton iteration, then Gmin stepping, then source
/// stepping.
#pragma once

#include "engine/api/progress.h"
#include "engine/core/solver/newton_solver.h"

namespace vorna::VORNA_SOLVER {

/// Solves the circuit from scratch in one of the DC modes, or ends the run. The direct method and
/// its outcome are logged unless `quiet`.
void SolveOperatingPoint(Circuit& circuit, NewtonSolver& solver, Progress& progress, Mode mode,
                         bool quiet = false);

}  // namespace vorna::VORNA_SOLVER
