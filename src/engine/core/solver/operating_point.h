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

/// Solves the present equations by relaxation from the present iterate: each stride ties every
/// node to the solution of the stride before, as a capacitance at every node would over a
/// backward-Euler step, and the ties let go as the strides converge, in up to `iterations` each.
/// Where the equations have lost the solution near the iterate, as beyond a fold, the strides
/// carry the nodes the way that the circuit itself would switch, to the solution further off,
/// which Newton's iteration from the iterate only wanders about. Gives up where the ties stop
/// letting go: a stride that fails at ties no weaker than half those of the last that failed, but
/// once at the same ties after the nodes have moved on. Given a `strideBudget`, it persists: it
/// tightens the ties of a failed stride as often as it takes, each failure spending one stride of
/// the budget, while the nodes keep their way and some ties hold. True when it found the solution.
bool SolveByRelaxation(Circuit& circuit, NewtonSolver& solver, int iterations,
                       int* strideBudget = nullptr);

}  // namespace vorna::VORNA_SOLVER
