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

/// Solves the present equations, such as those of a transient step, by Gmin stepping from the
/// present iterate, whose first load is of the kind `init`, in up to `iterations` for each stride.
/// True when it found them.
bool SolveByGminStepping(Circuit& circuit, NewtonSolver& solver, Init init, int iterations);

}  // namespace vorna::VORNA_SOLVER
