/// Loads the circuit equations and solves them by Newton iteration.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/circuit/circuit.h"
#include "engine/core/solver/node_shunts.h"

namespace vorna::VORNA_SOLVER {

class NewtonSolver {
public:
    /// Completes the equations of a circuit that has been set up.
    explicit NewtonSolver(Circuit& circuit);

    bool IsLinear() const { return linear_; }
    const NodeShunts& Shunts() const { return shunts_; }

    /// Iterates from `rhsOld` in the circuit's mode, beginning with a load of kind `init`. On
    /// success the last load was made at the solution, which is in both `rhs` and `rhsOld`.
    [[nodiscard]] bool Iterate(Init init, int maxIterations);
    int LastIterationCount() const { return circuit_.newtonIteration; }
    /// Whether the last `Iterate` failed only because it ran out of iterations. Its last iterate
    /// is then in `rhsOld`, and the one before it in `IterateBeforeLast`.
    bool RanOutOfIterations() const { return ranOut_; }
    std::span<const Real> IterateBeforeLast() const { return iterateBeforeLast_; }
    /// The unknowns, in order, in which `rhsOld` differs from `other` by more than their tolerance.
    std::vector<Node> UnknownsApartFrom(std::span<const Real> other) const;
    long TotalIterationCount() const { return totalIterations_; }
    /// Why the last `Iterate` failed, with the node or instance to blame.
    std::string DescribeFailure() const;
    /// Whether the last `Iterate` failed because its equations were singular.
    bool FoundSingularEquations() const {
        return factorResult_.status == FactorResult::Status::Singular;
    }
    /// Blames the instance or node that keeps a state.
    std::string DescribeTroubleWith(const StateOwner& owner) const;

    /// A load that is not solved; it leaves the iterate in `rhs` too.
    void LoadOnly(Init init);
    /// Loads and factors the small-signal equations, and leaves the stimulus in `rhs` and `irhs`.
    void FactorAc(Real frequency);
    /// Factors the equations of the last load: the small-signal equations at DC.
    void FactorDc();

    /// How far, at most, the rounding of the equations of the last solve can move each unknown.
    /// It solves with the factors that the matrix holds, so it comes before any other factoring.
    std::span<const Real> RoundingNoise();
    /// As `RoundingNoise`, with the sign of each shift: unknowns that shift alike move together.
    std::span<const Real> RoundingShift() {
        RoundingNoise();
        return roundingShift_;
    }

    /// Whether a transient step of the length of the last one takes no factorisation, and one of
    /// another length one that costs many solves: a large linear circuit of steady matrices, such
    /// as a grid.
    bool FactorsOutlastTheStep() const;

    /// Starts refining every solve where the elimination rounded the last one of a transient
    /// step by more than a negligible share of the tolerance. It needs the factors and equations
    /// of that solve: it comes after the step's iteration, before anything else is loaded.
    void RefineIfTruncationMayReadRounding();

    /// Whether every solve is refined. Solves that are not to bear on the rest of a run put back
    /// what they found.
    bool Refines() const { return refining_; }
    void SetRefines(bool refines) { refining_ = refines; }

    /// `vntol` or `abstol`, by unknown.
    std::span<const Real> AbsoluteTolerances() const { return absoluteTolerances_; }

private:
    /// All that the matrix of a linear circuit of types with a steady matrix depends on.
    struct MatrixFormula {
        Mode mode;
        Init init;
        IntegMethod method;
        int order;
        Real delta, ag0, olderCharge, lastCurrent;
        Real gmin;  ///< the only option that changes in a run
        Real temp, srcFact, diagGmin;

        static MatrixFormula Of(const Circuit& circuit);
        bool operator==(const MatrixFormula&) const = default;
    };

    bool StepLinearCircuit();
    /// Without the matrix, the load stamps only the right-hand side, and the matrix keeps the
    /// values of the last load.
    void Load(bool withMatrix = true);
    bool Solve();
    /// Corrects the solution of the last solve from the residual of its equations.
    bool RefineBeyondRounding();
    void Refine(Real size);
    Real SolveForCorrection();
    bool CorrectionExceedsRounding();
    Real LargestChange();
    bool OnlyRoundingMoves();
    bool ChangeIsRoundingNoise();
    bool MovesAreWithinRoundingBounds();
    int FitRoundingShares(Real groupWidth);
    bool RestIsWithinTolerance() const;
    bool DevicesConverged();
    bool DevicesConvergedBeyondRounding();
    void Require(FactorResult result);
    std::string DescribeUnknown(Node node) const;
    const InstanceHead* FindJumpingInstance();
    const InstanceHead* FindFlippingInstance() const;

    Circuit& circuit_;
    NodeShunts shunts_;
    bool linear_;
    bool steadyMatrix_;  ///< linear, and every type's matrix is steady
    /// Of the matrix whose factors are current, while nothing else has been loaded.
    std::optional<MatrixFormula> factoredFormula_;
    std::vector<Real> absoluteTolerances_;
    FactorResult factorResult_;
    Node worstUnknown_ = kGround;  ///< the one furthest outside its tolerance, if any is
    bool ranOut_ = false;
    std::vector<Real> iterateBeforeLast_;            ///< where the iteration ran out
    const InstanceHead* jumpingInstance_ = nullptr;  ///< whose output the last move jumped
    /// Whose state changed and changed back in the iteration that ran out.
    const InstanceHead* flippingInstance_ = nullptr;
    long totalIterations_ = 0;
    std::vector<Real> roundingNoise_;
    /// What the rounding of the equations moves each unknown by, with its sign.
    std::vector<Real> roundingShift_;
    /// The share of the last move that rounding can make, from `FitRoundingShares`.
    std::vector<Real> roundingShare_;
    /// The unknowns that rounding can move by more than their tolerance, from
    /// `MovesAreWithinRoundingBounds`.
    std::vector<size_t> looseUnknowns_;
    std::vector<Real> smallerEnds_;  ///< each unknown at the smaller of its last two values
    /// The right-hand side of the last load of a nonlinear circuit, which the solve replaces.
    std::vector<Real> loadedRhs_;
    std::vector<Real> correction_;
    /// Whether every solve is refined: the elimination has rounded one by more than a negligible
    /// share of the tolerance. What made it round so, large currents beside small ones, stays.
    bool refining_ = false;
    std::vector<Real> solved_;  ///< the solution itself, while the devices test a rounded one
    /// The unrefined last solve of a transient step's iteration, while its equations stand.
    std::vector<Real> lastSolve_;
    /// Of the steps that truncation rejects, the ones whose solve is checked for rounding.
    long rejectionsBetweenChecks_ = 1;
    long rejectionsBeforeCheck_ = 1;
};

}  // namespace vorna::VORNA_SOLVER
