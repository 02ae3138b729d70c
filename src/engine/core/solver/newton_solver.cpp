#include "engine/core/solver/newton_solver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorna::VORNA_SOLVER {
namespace {

/// A correction this far within tolerance is not worth another load: the iterate that was just
/// loaded is the solution. Operating points, which are read to many digits, always take it.
constexpr Real kNegligibleChange = 0.01;

/// How far the rounding of the equations may move an unknown, in multiples of the estimate. Where
/// a large conductance joins nodes that little else holds, such as a floating capacitor over a
/// short step, their common voltage rests on currents below the rounding of the others: it cannot
/// settle within the tolerance, and needs not.
constexpr Real kRoundingNoiseShare = 4;
/// Such a common voltage is all that the rounding moves: it shifts the nodes that the large
/// conductance joins alike, while their differences, the voltages of the devices between them, are
/// as well resolved as any. Unknowns whose shifts under the rounding lie within this share of each
/// other move together, and only by a common shift; what is left of a move besides may be this
/// share of the rounding, since the shift's shape is only that of its bound.
constexpr Real kCommonShiftShare = 1e-3;
/// The rounding is looked at only from this solve of an iteration on, and only once the largest
/// change has stopped shrinking to this share of the one before, since it costs a solve of its own.
constexpr int kFirstRoundingTest = 2;
constexpr Real kStalledShare = 0.5;

/// The most corrections of one solve from its residual. Each takes the solution most of the rest
/// of the way, unless the elimination lost almost all of it.
constexpr int kMostRefinements = 5;

/// A factorisation that costs this many solves or more, or rather their multiplications, is
/// worth a few more steps to save.
constexpr std::int64_t kCostlyFactorisation = 4;

std::string TroubleWithInstance(const InstanceHead& instance) {
    return fmt::sprintf("Trouble with instance \"%s\"", DisplayInstanceName(instance.name));
}

bool HasNonlinearDevices(const Circuit& circuit) {
    return std::ranges::any_of(circuit.devices.All(), &DeviceDescriptor::IsNonlinear);
}

bool HasSteadyMatrix(const Circuit& circuit) {
    return std::ranges::all_of(circuit.devices.All(), &DeviceDescriptor::HasSteadyMatrix);
}

}  // namespace

NewtonSolver::NewtonSolver(Circuit& circuit)
    : circuit_(circuit),
      shunts_(circuit),
      linear_(!HasNonlinearDevices(circuit)),
      steadyMatrix_(linear_ && HasSteadyMatrix(circuit)) {
    circuit.Allocate();
    for (Node node = 0; node < circuit.nodes.Count(); ++node) {
        const bool isCurrent = circuit.nodes[node].kind == CircuitNode::Kind::Current;
        absoluteTolerances_.push_back(isCurrent ? circuit.options.abstol : circuit.options.vntol);
    }
}

bool NewtonSolver::Iterate(Init init, int maxIterations) {
    Circuit& circuit = circuit_;
    circuit.init = init;
    circuit.troubleInstance = nullptr;
    factorResult_ = {};
    worstUnknown_ = kGround;
    ranOut_ = false;
    jumpingInstance_ = nullptr;
    flippingInstance_ = nullptr;
    circuit.stateChanges.clear();

    if (linear_ && circuit.IsTransient()) return StepLinearCircuit();

    bool converged = false;
    Real lastChange = kInfinity;
    for (circuit.newtonIteration = 0;; ++circuit.newtonIteration) {
        const bool lastChance = circuit.newtonIteration >= maxIterations;
        if (lastChance && circuit.newtonIteration > 0) iterateBeforeLast_ = circuit.rhs;
        Load();
        if (converged && circuit.nonConvergedCount == 0) break;
        if (circuit.stepRejected) return false;
        if (lastChance) {
            ranOut_ = circuit.newtonIteration > 0;
            jumpingInstance_ = FindJumpingInstance();
            flippingInstance_ = FindFlippingInstance();
            return false;
        }
        if (!Solve()) return false;
        Real change = LargestChange();
        if (change == kInfinity) return false;

        const bool fromIterate = circuit.init == Init::Float || circuit.init == Init::Fix;
        const bool limited = circuit.nonConvergedCount > 0;
        converged = (linear_ || (fromIterate && change <= 1)) && DevicesConverged();
        const bool stalled = change > kStalledShare * std::exchange(lastChange, change);
        const bool mayBeRounding = !converged && fromIterate &&
                                   circuit.newtonIteration >= kFirstRoundingTest && stalled &&
                                   !limited;
        // A device whose own test failed on moves within tolerance is tested again beyond their
        // rounding: its companion may be steep enough that rounding alone fails it.
        if (mayBeRounding) circuit.nonConvergedCount = 0;
        bool onlyRoundingMoves = mayBeRounding && OnlyRoundingMoves();
        if (mayBeRounding && !onlyRoundingMoves && !refining_ && circuit.nonConvergedCount == 0 &&
            RefineBeyondRounding()) {
            // The elimination rounded the solve by more than the equations' own rounding. From
            // here on every solve is refined.
            refining_ = true;
            change = lastChange = LargestChange();
            converged = change <= 1 && DevicesConverged();
            onlyRoundingMoves = !converged && circuit.nonConvergedCount == 0 && OnlyRoundingMoves();
        }
        if (circuit.stepRejected) return false;
        if (onlyRoundingMoves) break;
        if (converged && fromIterate && circuit.IsTransient() && change < kNegligibleChange) {
            // The iterate that was loaded is the solution; the solve is kept for a check.
            if (!refining_) std::swap(lastSolve_, circuit.rhs);
            break;
        }

        if (!linear_ && (circuit.init == Init::Junction || circuit.init == Init::Fix)) {
            circuit.init = converged ? Init::Float : Init::Fix;
            converged = false;
        } else {
            circuit.init = Init::Float;
        }
        std::swap(circuit.rhs, circuit.rhsOld);
    }
    circuit.rhs = circuit.rhsOld;
    return true;
}

/// One solve is exact. Where the matrix is that of the last step, only the right-hand side is
/// loaded, and the factors of that step serve. The second load is only for the charges and probes,
/// so its stamps don't count.
bool NewtonSolver::StepLinearCircuit() {
    circuit_.newtonIteration = 0;
    const MatrixFormula formula = MatrixFormula::Of(circuit_);
    if (factoredFormula_ == formula) {
        Load(false);
        if (circuit_.stepRejected) return false;
        ++totalIterations_;
        factorResult_ = circuit_.matrix.Solve(circuit_.rhs);
        if (!factorResult_) return false;
    } else {
        Load();
        if (circuit_.stepRejected || !Solve()) return false;
        if (steadyMatrix_) factoredFormula_ = formula;
    }
    const auto overflow =
        std::ranges::find_if_not(circuit_.rhs, [](Real x) { return std::isfinite(x); });
    if (overflow != circuit_.rhs.end()) {
        worstUnknown_ = static_cast<Node>(overflow - circuit_.rhs.begin());
        return false;
    }
    if (!DevicesConverged()) return false;

    std::swap(circuit_.rhs, circuit_.rhsOld);
    circuit_.init = Init::Float;
    circuit_.newtonIteration = 1;
    circuit_.loadsMatrix = false;
    for (const auto& device : circuit_.devices.All()) {
        if (!device->IsMemoryless()) device->Load(circuit_);
    }
    shunts_.Load(false);
    circuit_.loadsMatrix = true;
    circuit_.rhs = circuit_.rhsOld;
    return circuit_.nonConvergedCount == 0;
}

bool NewtonSolver::FactorsOutlastTheStep() const {
    if (!steadyMatrix_) return false;
    const SparseMatrix::Statistics statistics = circuit_.matrix.GetStatistics();
    const std::int64_t solveWork = statistics.elements + statistics.fillIns;
    return statistics.work >= kCostlyFactorisation * solveWork;
}

NewtonSolver::MatrixFormula NewtonSolver::MatrixFormula::Of(const Circuit& circuit) {
    const Integrator& rule = circuit.integrator;
    return {circuit.mode,         circuit.init, rule.method,      rule.order,
            circuit.delta,        rule.ag0,     rule.olderCharge, rule.lastCurrent,
            circuit.options.gmin, circuit.temp, circuit.srcFact,  circuit.diagGmin};
}

void NewtonSolver::Load(bool withMatrix) {
    lastSolve_.clear();
    circuit_.nonConvergedCount = 0;
    circuit_.stepRejected = false;
    if (withMatrix) {
        factoredFormula_.reset();
        circuit_.matrix.Clear();
    }
    circuit_.loadsMatrix = withMatrix;
    std::ranges::fill(circuit_.rhs, 0);
    for (const auto& device : circuit_.devices.All()) device->Load(circuit_);
    shunts_.Load(!linear_);
    circuit_.loadsMatrix = true;
}

bool NewtonSolver::Solve() {
    ++totalIterations_;
    // Only from the first solve that the rounding is looked at on, in a transient, whose last
    // solve may be checked, or while refining, can the equations be wanted again.
    if (!linear_ &&
        (refining_ || circuit_.IsTransient() || circuit_.newtonIteration >= kFirstRoundingTest)) {
        loadedRhs_ = circuit_.rhs;
    }
    factorResult_ = circuit_.matrix.Factor();
    if (factorResult_) factorResult_ = circuit_.matrix.Solve(circuit_.rhs);
    if (factorResult_ && refining_) Refine(SolveForCorrection());
    return static_cast<bool>(factorResult_);
}

/// Where a large current enters equations beside small ones, as the current of clamps into
/// rails at 0 V does through a current-controlled source, the elimination carries it into rows
/// whose own terms are small, and their unknowns are rounded in steps of its rounding, far beyond
/// what the rounding of the equations themselves can move them. The residual of the loaded
/// equations holds no such term, so that a solve for the correction that it asks for moves them
/// back towards where the equations' own rounding leaves them; a few more get them there. Refines
/// the last solve where its correction would move an unknown by more than its tolerance and the
/// rounding that RoundingNoise() last found; returns whether it did.
bool NewtonSolver::RefineBeyondRounding() {
    const Real correction = SolveForCorrection();
    if (!(correction > 1)) return false;
    const Real reltol = circuit_.options.reltol;
    for (size_t i = 1; i < correction_.size(); ++i) {
        const Real tolerance =
            reltol * std::abs(circuit_.rhs[i]) + absoluteTolerances_[i] + roundingNoise_[i];
        if (std::abs(correction_[i]) > tolerance) {
            Refine(correction);
            return true;
        }
    }
    return false;
}

/// A solve that the elimination rounded by a share of the tolerance converges all the same, but
/// its error differs from point to point, and the truncation of a charge between nodes that large
/// currents hold takes it for a change of the charge: the steps would shrink without end. So a
/// step that truncation rejects has its last solve checked, and where the residual asks for more
/// than a negligible correction, every solve is refined from then on. Rejections are common, and
/// such rounding makes them the rule: a check that finds none waits for twice as many as before.
void NewtonSolver::RefineIfTruncationMayReadRounding() {
    if (refining_ || lastSolve_.empty() || --rejectionsBeforeCheck_ > 0) return;
    rejectionsBetweenChecks_ *= 2;
    rejectionsBeforeCheck_ = rejectionsBetweenChecks_;
    std::swap(circuit_.rhs, lastSolve_);
    refining_ = SolveForCorrection() > kNegligibleChange && CorrectionExceedsRounding();
    std::swap(circuit_.rhs, lastSolve_);
}

/// Whether the correction at hand moves an unknown by more than a negligible share of its
/// tolerance beyond what the equations' own rounding can move it: only then did the elimination
/// round the solve. The common voltage of nodes that little else holds moves by more, and needs no
/// refining.
bool NewtonSolver::CorrectionExceedsRounding() {
    const std::span<const Real> noise = RoundingNoise();
    const Real reltol = circuit_.options.reltol;
    for (size_t i = 1; i < correction_.size(); ++i) {
        const Real tolerance = reltol * std::abs(circuit_.rhs[i]) + absoluteTolerances_[i];
        if (std::abs(correction_[i]) > kNegligibleChange * tolerance + noise[i]) return true;
    }
    return false;
}

/// Applies the correction at hand, of `size` in units of the tolerance, and further ones while
/// they shrink: until the rounding of the residual itself is all that is left.
void NewtonSolver::Refine(Real size) {
    for (int refinements = 1; size > 0; ++refinements) {
        for (size_t i = 1; i < correction_.size(); ++i) circuit_.rhs[i] += correction_[i];
        if (refinements == kMostRefinements) return;
        const Real next = SolveForCorrection();
        if (!(next <= kStalledShare * size)) return;
        size = next;
    }
}

/// The correction that the residual of the last load's equations asks of the solution, and its
/// size in units of the tolerance; 0 when it cannot be had.
Real NewtonSolver::SolveForCorrection() {
    correction_.assign(circuit_.rhs.size(), 0);
    circuit_.matrix.Residual(loadedRhs_, circuit_.rhs, correction_);
    if (!circuit_.matrix.Solve(correction_)) return 0;
    const Real reltol = circuit_.options.reltol;
    Real largest = 0;
    for (size_t i = 1; i < correction_.size(); ++i) {
        const Real tolerance = reltol * std::abs(circuit_.rhs[i]) + absoluteTolerances_[i];
        largest = std::max(largest, std::abs(correction_[i]) / tolerance);
    }
    return std::isfinite(largest) ? largest : 0;
}

/// In units of the tolerance; infinite when an unknown is not finite.
Real NewtonSolver::LargestChange() {
    const std::vector<Real>& next = circuit_.rhs;
    const std::vector<Real>& last = circuit_.rhsOld;
    const Real reltol = circuit_.options.reltol;
    Real largest = 0;
    worstUnknown_ = kGround;
    for (size_t i = 1; i < next.size(); ++i) {
        const Real change = std::abs(next[i] - last[i]);
        const Real tolerance =
            reltol * std::max(std::abs(next[i]), std::abs(last[i])) + absoluteTolerances_[i];
        if (change <= largest * tolerance && change < kInfinity) continue;
        largest = std::min(change / tolerance, std::numeric_limits<Real>::max());
        if (!(largest <= 1)) worstUnknown_ = static_cast<Node>(i);
        if (!std::isfinite(change)) return kInfinity;
    }
    return largest;
}

std::vector<Node> NewtonSolver::UnknownsApartFrom(std::span<const Real> other) const {
    const std::vector<Real>& iterate = circuit_.rhsOld;
    const Real reltol = circuit_.options.reltol;
    std::vector<Node> apart;
    for (size_t i = 1; i < iterate.size(); ++i) {
        const Real tolerance =
            reltol * std::max(std::abs(iterate[i]), std::abs(other[i])) + absoluteTolerances_[i];
        if (!(std::abs(iterate[i] - other[i]) <= tolerance)) apart.push_back(static_cast<Node>(i));
    }
    return apart;
}

/// The size of each equation's rounding error, carried through the factors of its matrix. The
/// rounding grows with the unknowns, so that a solve which throws an unknown far away carries
/// enough of it to excuse any move, and so does the iterate that it leaves: a move passes for
/// rounding only where the rounding at either end of it would make it, so each unknown is weighed
/// at the smaller of its two values.
std::span<const Real> NewtonSolver::RoundingNoise() {
    const std::vector<Real>& next = circuit_.rhs;
    const std::vector<Real>& last = circuit_.rhsOld;
    smallerEnds_.resize(next.size());
    for (size_t i = 0; i < next.size(); ++i) {
        smallerEnds_[i] = std::min(std::abs(next[i]), std::abs(last[i]));
    }
    roundingShift_.resize(next.size());
    circuit_.matrix.RoundingErrors(smallerEnds_, roundingShift_);
    circuit_.matrix.Solve(roundingShift_);
    roundingNoise_.resize(next.size());
    for (size_t i = 0; i < next.size(); ++i) {
        roundingShift_[i] *= kRoundingNoiseShare;
        roundingNoise_[i] = std::abs(roundingShift_[i]);
    }
    return roundingNoise_;
}

/// Whether each unknown moved by no more than its tolerance and its rounding, as the shares of
/// `FitRoundingShares` allow at most; gathers the unknowns that rounding can move beyond their
/// tolerance.
bool NewtonSolver::MovesAreWithinRoundingBounds() {
    const std::vector<Real>& next = circuit_.rhs;
    const std::vector<Real>& last = circuit_.rhsOld;
    const Real reltol = circuit_.options.reltol;
    looseUnknowns_.clear();
    for (size_t i = 1; i < next.size(); ++i) {
        const Real tolerance =
            reltol * std::max(std::abs(next[i]), std::abs(last[i])) + absoluteTolerances_[i];
        const Real bound = tolerance + (1 + kCommonShiftShare) * roundingNoise_[i];
        if (!(std::abs(next[i] - last[i]) <= bound)) return false;
        if (roundingNoise_[i] > tolerance) looseUnknowns_.push_back(i);
    }
    return true;
}

/// The share of each move that rounding can make. Where the rounding can move an unknown by more
/// than its tolerance, it moves each group of unknowns that shift alike under it by one common
/// shift: the mean of their moves, at most the least of their bounds. Each may differ from it only
/// by as much as its own shift differs from the group's mean, and a share of its rounding, so that
/// the voltages between them keep what rounding cannot explain. Node voltages whose shifts lie
/// within `groupWidth` of each other, as a share of the larger, form a group, and so do branch
/// currents within `kCommonShiftShare`; the loose unknowns are then in that order. Any other
/// unknown may move by its rounding. Returns the number of groups.
int NewtonSolver::FitRoundingShares(Real groupWidth) {
    const std::vector<Real>& next = circuit_.rhs;
    const std::vector<Real>& last = circuit_.rhsOld;
    roundingShare_.resize(next.size());
    for (size_t i = 1; i < next.size(); ++i) {
        const Real move = next[i] - last[i];
        roundingShare_[i] = std::copysign(std::min(std::abs(move), roundingNoise_[i]), move);
    }
    const auto isCurrent = [&](size_t i) {
        return circuit_.nodes[static_cast<Node>(i)].kind == CircuitNode::Kind::Current;
    };
    std::ranges::sort(looseUnknowns_, {},
                      [&](size_t i) { return std::pair(isCurrent(i), roundingShift_[i]); });
    int groups = 0;
    for (auto first = looseUnknowns_.begin(); first != looseUnknowns_.end(); ++groups) {
        const Real shift = roundingShift_[*first];
        const bool currents = isCurrent(*first);
        const Real width = currents ? kCommonShiftShare : groupWidth;
        const auto end = std::find_if(first, looseUnknowns_.end(), [&](size_t i) {
            return isCurrent(i) != currents ||
                   std::abs(roundingShift_[i] - shift) >
                       width * std::max(std::abs(shift), std::abs(roundingShift_[i]));
        });
        Real moves = 0;
        Real shifts = 0;
        Real bound = kInfinity;
        for (auto it = first; it != end; ++it) {
            moves += next[*it] - last[*it];
            shifts += roundingShift_[*it];
            bound = std::min(bound, roundingNoise_[*it]);
        }
        const auto members = static_cast<Real>(end - first);
        const Real common = std::clamp(moves / members, -bound, bound);
        const Real meanShift = shifts / members;
        for (auto it = first; it != end; ++it) {
            const Real spread =
                std::abs(roundingShift_[*it] - meanShift) + kCommonShiftShare * roundingNoise_[*it];
            const Real rest = next[*it] - last[*it] - common;
            roundingShare_[*it] = std::clamp(common + std::clamp(rest, -spread, spread),
                                             -roundingNoise_[*it], roundingNoise_[*it]);
        }
        first = end;
    }
    return groups;
}

/// Whether each move, less the share of it that rounding can make, lies within its tolerance.
bool NewtonSolver::RestIsWithinTolerance() const {
    const Real reltol = circuit_.options.reltol;
    for (size_t i = 1; i < roundingNoise_.size(); ++i) {
        const Real next = circuit_.rhs[i];
        const Real last = circuit_.rhsOld[i];
        const Real tolerance = reltol * std::max(std::abs(next), std::abs(last)) +
                               absoluteTolerances_[i] + kCommonShiftShare * roundingNoise_[i];
        if (!(std::abs(next - last - roundingShare_[i]) <= tolerance)) return false;
    }
    return true;
}

/// Whether what still moves, moves by no more than the rounding of the equations can move it, and
/// the devices' tests pass without it.
bool NewtonSolver::OnlyRoundingMoves() {
    return ChangeIsRoundingNoise() && DevicesConvergedBeyondRounding();
}

/// Whether what still moves, moves by no more than the rounding of the equations can move it.
bool NewtonSolver::ChangeIsRoundingNoise() {
    RoundingNoise();
    if (!MovesAreWithinRoundingBounds()) return false;
    // Most often a single group of nodes floats, and all that rounding moves shifts together;
    // else the groups are told apart by their shifts.
    FitRoundingShares(kInfinity);
    if (RestIsWithinTolerance()) return true;
    return FitRoundingShares(kCommonShiftShare) > 1 && RestIsWithinTolerance();
}

/// The devices' own tests weigh each move of their terminals by their slopes, and a junction's
/// companion over a short step is steep enough that rounding alone would fail them. So they are
/// shown the new solution with the share of each move that rounding can make taken out of it.
bool NewtonSolver::DevicesConvergedBeyondRounding() {
    std::vector<Real>& next = circuit_.rhs;
    solved_ = next;
    for (size_t i = 1; i < next.size(); ++i) next[i] -= roundingShare_[i];
    const bool converged = DevicesConverged();
    std::ranges::copy(solved_, next.begin());
    return converged;
}

bool NewtonSolver::DevicesConverged() {
    for (const auto& device : circuit_.devices.All()) {
        if (circuit_.nonConvergedCount == 0) device->ConvTest(circuit_);
    }
    return circuit_.nonConvergedCount == 0;
}

void NewtonSolver::LoadOnly(Init init) {
    circuit_.init = init;
    circuit_.newtonIteration = 0;
    Load();
    circuit_.rhs = circuit_.rhsOld;
}

void NewtonSolver::FactorAc(Real frequency) {
    circuit_.mode = Mode::Ac;
    circuit_.omega = kTwoPi * frequency;
    factoredFormula_.reset();
    circuit_.matrix.Clear();
    std::ranges::fill(circuit_.rhs, 0);
    std::ranges::fill(circuit_.irhs, 0);
    for (const auto& device : circuit_.devices.All()) device->AcLoad(circuit_);
    shunts_.AcLoad();
    Require(circuit_.matrix.FactorComplex());
}

void NewtonSolver::FactorDc() {
    factoredFormula_.reset();
    Require(circuit_.matrix.Factor());
}

void NewtonSolver::Require(FactorResult result) {
    factorResult_ = result;
    if (!result) FatalError("%s", DescribeFailure());
}

std::string NewtonSolver::DescribeFailure() const {
    switch (factorResult_.status) {
        case FactorResult::Status::Singular:
            return "Singular matrix: check " + DescribeUnknown(factorResult_.equation);
        case FactorResult::Status::NotFinite:
            return "The equations overflow at " + DescribeUnknown(factorResult_.equation);
        case FactorResult::Status::Factored: break;
    }
    if (jumpingInstance_) return TroubleWithInstance(*jumpingInstance_) + ": its output jumps";
    if (flippingInstance_) {
        return TroubleWithInstance(*flippingInstance_) + ": its state flips back and forth";
    }
    if (const InstanceHead* instance = circuit_.troubleInstance) {
        return TroubleWithInstance(*instance);
    }
    if (worstUnknown_ != kGround) return "Trouble with " + DescribeUnknown(worstUnknown_);
    return "The solution does not settle";
}

/// Where the iteration of a DC solution ran out moving across an output's jump, as where a loop
/// through a comparison has no solution, the jump is the trouble, and not the devices that its
/// swings drive into limiting.
const InstanceHead* NewtonSolver::FindJumpingInstance() {
    if (!ranOut_ || !circuit_.IsDc()) return nullptr;
    for (const auto& device : circuit_.devices.All()) {
        if (const InstanceHead* instance = device->FindJumpBetween(circuit_, iterateBeforeLast_)) {
            return instance;
        }
    }
    return nullptr;
}

/// Where the iteration of a DC solution ran out while an instance's state changed and changed
/// back, as where a loop through a hysteretic switch has no consistent state, the switch is the
/// trouble, and not the devices that each of its flips drives into limiting. Of several, the last
/// to flip again is named.
const InstanceHead* NewtonSolver::FindFlippingInstance() const {
    if (!circuit_.IsDc()) return nullptr;
    const auto& changes = circuit_.stateChanges;
    for (auto last = changes.rbegin(); last != changes.rend(); ++last) {
        if (std::find(std::next(last), changes.rend(), *last) != changes.rend()) return *last;
    }
    return nullptr;
}

std::string NewtonSolver::DescribeTroubleWith(const StateOwner& owner) const {
    if (owner.instance) return TroubleWithInstance(*owner.instance);
    return "Trouble with " + DescribeUnknown(owner.node);
}

std::string NewtonSolver::DescribeUnknown(Node node) const {
    const CircuitNode& record = circuit_.nodes[node];
    const bool isCurrent = record.kind == CircuitNode::Kind::Current;
    return fmt::sprintf("%s \"%s\"", isCurrent ? "branch" : "node", record.name);
}

}  // namespace vorna::VORNA_SOLVER
