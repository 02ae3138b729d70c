#include "engine/core/solver/operating_point.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>

namespace vorna::VORNA_SOLVER {
namespace {

/// A family of circuits that runs from an easy one at 0 to the real one at 1.
struct Homotopy {
    const char* name;
    const char* nextMethod;  ///< what Esc leads to, if anything
    int TaskOptions::*steps;
    void (*apply)(Circuit&, Real fraction);
    /// Whether the family leaves the node shunts free for the ties of relaxation, which carry the
    /// nodes over a fold of its path.
    bool relaxesOverFolds;
};

constexpr Homotopy kGminStepping{"Gmin stepping", "source stepping", &TaskOptions::gminSteps,
                                 [](Circuit& circuit, Real fraction) {
                                     circuit.diagGmin =
                                         fraction < 1 ? std::pow(Real{10}, 1 - 14 * fraction) : 0;
                                 },
                                 false};

constexpr Homotopy kSourceStepping{
    "Source stepping", nullptr, &TaskOptions::sourceSteps,
    [](Circuit& circuit, Real fraction) { circuit.srcFact = fraction; }, true};

constexpr Real kSmallestStride = 1e-7;
constexpr int kMaxStrides = 2000;

/// The ties of relaxation start ten times as strong as the conductances of a circuit of kilohms,
/// and let go by half at each stride, or tenfold after a stride that Newton's iteration solved in
/// a quarter of its iterations; a stride that fails is tried again with ties four times as strong.
/// Once the ties are weaker than gmin the circuit is solved without them.
constexpr Real kFirstTie = 1e-2;
constexpr Real kTieLetGo = 0.5;
constexpr Real kTieLetGoQuickly = 0.1;
constexpr Real kTieTightening = 4;

/// Where a stride moves a long chain of stages, such as a row of gates that all switch within it,
/// Newton's iteration settles them from one end: a front of moving unknowns passes along the chain
/// by some stages in each iteration, so that the iterations that the stride takes grow with the
/// length of the chain. So a stride that runs out of iterations is given another round while no
/// device had to limit its last step and each round settles at least one unknown for each of its
/// iterations: the unknowns that it moved and that no longer move. Such a front needs no more
/// iterations than there are unknowns.
bool IterateWhileFrontPassesOn(Circuit& circuit, NewtonSolver& solver, int iterations) {
    const auto frontMayPassOn = [&] {
        return solver.RanOutOfIterations() && circuit.nonConvergedCount == 0;
    };
    const auto unknowns = static_cast<int>(circuit.rhs.size()) - 1;
    for (int spent = iterations; frontMayPassOn() && spent < unknowns; spent += iterations) {
        const std::vector<Real> start = circuit.rhsOld;
        if (solver.Iterate(Init::Float, iterations)) return true;
        if (!frontMayPassOn()) return false;
        const std::vector<Node> moved = solver.UnknownsApartFrom(start);
        const std::vector<Node> moving = solver.UnknownsApartFrom(solver.IterateBeforeLast());
        std::vector<Node> settled;
        std::ranges::set_difference(moved, moving, std::back_inserter(settled));
        if (std::ssize(settled) < iterations) return false;
    }
    return false;
}

/// How far the last stride of a relaxation moved each node voltage from its anchor; branch
/// currents count as none.
std::vector<Real> VoltageMove(const Circuit& circuit) {
    std::vector<Real> move(circuit.rhsOld.size());
    for (Node node = 1; node < circuit.nodes.Count(); ++node) {
        if (circuit.nodes[node].kind == CircuitNode::Kind::Current) continue;
        move[node] = circuit.rhsOld[node] - circuit.gminAnchor[node];
    }
    return move;
}

bool IterateOrRestore(Circuit& circuit, NewtonSolver& solver, int iterations) {
    const std::vector<Real> solution = circuit.rhsOld;
    const std::vector<Real> states(circuit.state0.begin(), circuit.state0.end());
    if (solver.Iterate(Init::Float, iterations) ||
        IterateWhileFrontPassesOn(circuit, solver, iterations)) {
        return true;
    }
    circuit.rhsOld = solution;
    std::ranges::copy(states, circuit.state0.begin());
    return false;
}

/// Solves the circuit at the share that `homotopy` has set, beyond a fold, by relaxation from the
/// solution at the fold, spending strides of `budget`. Where that fails, the last stride onto the
/// fold, to `failedShare`, is solved again from there, so that the trouble told is its own.
bool RelaxOverFold(Circuit& circuit, NewtonSolver& solver, const Homotopy& homotopy, int iterations,
                   Real failedShare, int& budget) {
    const std::vector<Real> solution = circuit.rhsOld;
    const std::vector<Real> states(circuit.state0.begin(), circuit.state0.end());
    if (SolveByRelaxation(circuit, solver, iterations, &budget)) return true;
    circuit.rhsOld = solution;
    std::ranges::copy(states, circuit.state0.begin());
    homotopy.apply(circuit, failedShare);
    IterateOrRestore(circuit, solver, iterations);
    return false;
}

/// Solves the easy end of the family by `start`, then the circuits towards the real one, each from
/// the solution of the one before, in up to `iterations` each. Strides lengthen while Newton
/// converges quickly, and shorten where it fails. `stopped` is asked, with the share reached,
/// before each stride.
///
/// Where the path of solutions folds back, as where the loop of a latch reaches a gain of one on
/// its way up, it ends: the circuits just beyond have their solution on another branch, far off,
/// and the strides only shorten towards the fold. A family that leaves the shunts free, as source
/// stepping does, jumps over the fold by relaxation from the last solution once its stride has
/// shrunk to nothing, and goes on from the branch beyond with its first stride.
bool FollowHomotopy(Circuit& circuit, NewtonSolver& solver, const Homotopy& homotopy,
                    int iterations, const std::function<bool()>& start,
                    const std::function<bool(Real)>& stopped) {
    homotopy.apply(circuit, 0);
    if (!start()) return false;
    const Real firstStride = Real{1} / circuit.options.*homotopy.steps;
    Real stride = firstStride;
    Real reached = 0;
    for (int budget = kMaxStrides; reached < 1; --budget) {
        if (budget <= 0 || stopped(reached)) return false;
        const bool atFold = stride < kSmallestStride;
        if (atFold && !homotopy.relaxesOverFolds) return false;
        const Real target = std::min<Real>(reached + (atFold ? firstStride : stride), 1);
        homotopy.apply(circuit, target);
        const bool converged = atFold ? RelaxOverFold(circuit, solver, homotopy, iterations,
                                                      reached + 4 * stride, budget)
                                      : IterateOrRestore(circuit, solver, iterations);
        if (circuit.options.debugOp) {
            circuit.log.LogPrintf("%s at %g%%: %s\n", homotopy.name, 100 * target,
                                  converged ? "converged" : solver.DescribeFailure());
        }
        if (atFold && !converged) return false;
        if (!converged) {
            stride = (target - reached) / 4;
            continue;
        }
        reached = target;
        if (atFold) {
            stride = firstStride;
        } else if (solver.LastIterationCount() <= iterations / 4) {
            stride *= 1.5;
        }
    }
    return true;
}

class OperatingPointSearch {
public:
    OperatingPointSearch(Circuit& circuit, NewtonSolver& solver, Progress& progress)
        : circuit_(circuit), solver_(solver), progress_(progress) {}
    ~OperatingPointSearch() { OfferSkip(false); }

    void Run(bool quiet) {
        if (solver_.IsLinear()) {
            if (!SolveFromScratch()) FatalError("%s", solver_.DescribeFailure());
            return;
        }
        if (TryDirect(quiet)) return;
        for (const auto& device : circuit_.devices.All()) device->ClearOffFlags();
        if (Try(kGminStepping) || Try(kSourceStepping)) return;
        FatalError("Could not find the operating point. %s", solver_.DescribeFailure());
    }

private:
    bool SolveFromScratch() {
        std::ranges::fill(circuit_.rhsOld, 0);
        std::ranges::fill(circuit_.state0, 0);
        return solver_.Iterate(Init::Junction, circuit_.options.opIterations);
    }

    bool TryDirect(bool quiet) {
        if (circuit_.options.noOpIter) return false;
        OfferSkip(true);
        if (Skipped("Direct Newton iteration", "Gmin stepping")) return false;
        const bool found = SolveFromScratch();
        if (!found) {
            circuit_.log.LogPrintf("Direct Newton iteration failed to find .op point.\n");
        } else if (!quiet) {
            circuit_.log.LogPrintf("Direct Newton iteration found the .op point.\n");
        }
        return found;
    }

    bool Try(const Homotopy& homotopy) {
        if (circuit_.options.*homotopy.steps <= 0) return false;
        OfferSkip(homotopy.nextMethod != nullptr);
        const bool found = Follow(homotopy);
        homotopy.apply(circuit_, 1);
        circuit_.log.LogPrintf("%s %s\n", homotopy.name,
                               found ? "found the .op point." : "failed to find .op point.");
        return found;
    }

    bool Follow(const Homotopy& homotopy) {
        return FollowHomotopy(
            circuit_, solver_, homotopy, circuit_.options.sweepIterations,
            [&] { return SolveFromScratch(); },
            [&](Real reached) {
                return Skipped(fmt::sprintf("%s: %.1f%%", homotopy.name, 100 * reached),
                               homotopy.nextMethod);
            });
    }

    void OfferSkip(bool offered) { circuit_.control.escapeSkipOffered = offered; }

    /// Reports progress; true when the user has asked for the next method.
    bool Skipped(const std::string& status, const char* nextMethod) {
        progress_.Report([&] {
            return nextMethod ? fmt::sprintf("%s (Press ESC to go on to %s)", status, nextMethod)
                              : status;
        });
        if (!circuit_.control.escapeSkipRequest.exchange(false) || !nextMethod) return false;
        circuit_.log.LogPrintf("Proceeding to %s...\n", nextMethod);
        return true;
    }

    Circuit& circuit_;
    NewtonSolver& solver_;
    Progress& progress_;
};

}  // namespace

void SolveOperatingPoint(Circuit& circuit, NewtonSolver& solver, Progress& progress, Mode mode,
                         bool quiet) {
    circuit.mode = mode;
    OperatingPointSearch(circuit, solver, progress).Run(quiet);
}

bool SolveByGminStepping(Circuit& circuit, NewtonSolver& solver, Init init, int iterations) {
    if (circuit.options.gminSteps <= 0) return false;
    const bool found = FollowHomotopy(
        circuit, solver, kGminStepping, iterations,
        [&] { return solver.Iterate(init, iterations); }, [](Real) { return false; });
    kGminStepping.apply(circuit, 1);
    return found;
}

bool SolveByRelaxation(Circuit& circuit, NewtonSolver& solver, int iterations, int* strideBudget) {
    bool found = false;
    Real tie = kFirstTie;
    // The ties must let go. A stride that fails is tried again with stronger ones, and the next
    // to fail must do so at ties at least halved from the last: where the nodes only creep, each
    // stride ever more slowly, towards a solution that Newton's iteration cannot reach without
    // the ties in a step's iterations, as in a latch between its branches, the ties would only
    // tighten and let go about it for ever. Once in a row the same ties may fail again, where the
    // nodes have moved on beyond their tolerance since: ahead of them lies a stiffer stretch.
    Real failedTie = std::numeric_limits<Real>::infinity();
    std::vector<Real> failedAt;
    bool failedAgain = false;
    // With a budget, a failed stride is tried again with ties tightened as often as it takes:
    // on the way from a fold to the branch beyond, the gain of a latch's loop grows with its
    // current, and each stretch needs stronger ties than the last, until it has switched. It
    // gives up where the ties that fail grow four times past the strongest that held, which no
    // ties hold, or where a stride that held turned the nodes back against the one before, as
    // those of a circuit that swings between its branches, with no solution to settle on.
    Real strongestHeld = kFirstTie;
    std::vector<Real> lastMove;
    bool turnedBack = false;
    for (;;) {
        const bool released = tie < circuit.options.gmin;
        circuit.diagGmin = released ? 0 : tie;
        circuit.gminAnchor = circuit.rhsOld;
        const bool converged = IterateOrRestore(circuit, solver, iterations);
        if (released) {
            // Ties weaker than gmin leave nothing that the circuit without them would not solve.
            found = converged;
            break;
        }
        if (converged) {
            if (strideBudget != nullptr) {
                strongestHeld = std::max(strongestHeld, tie);
                std::vector<Real> move = VoltageMove(circuit);
                if (!lastMove.empty()) {
                    turnedBack =
                        std::inner_product(move.begin(), move.end(), lastMove.begin(), Real{0}) < 0;
                }
                lastMove = std::move(move);
            }
            tie *= solver.LastIterationCount() <= iterations / 4 ? kTieLetGoQuickly : kTieLetGo;
            continue;
        }
        if (strideBudget != nullptr) {
            if (--*strideBudget <= 0 || turnedBack || tie >= kTieTightening * strongestHeld) break;
        } else if (tie > kTieLetGo * failedTie) {
            const bool movedOn = !solver.UnknownsApartFrom(failedAt).empty();
            if (tie > failedTie || failedAgain || !movedOn) break;
            failedAgain = true;
        } else {
            failedAgain = false;
        }
        failedTie = tie;
        failedAt = circuit.rhsOld;
        tie *= kTieTightening;
    }
    circuit.diagGmin = 0;
    circuit.gminAnchor.clear();
    return found;
}

}  // namespace vorna::VORNA_SOLVER
