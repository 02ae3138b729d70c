/// Carries a circuit through time, one accepted point after another. It chooses each step and its
/// order from the truncation errors, the breakpoints and the course of Newton's iteration.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/analysis/analyses.h"
#include "engine/core/transient/ring_step_hold.h"
#include "engine/core/transient/ringing_detector.h"

namespace vorna::VORNA_SOLVER {

class TimeStepper {
public:
    /// The circuit holds its solution at time 0, which is accepted as the first point.
    explicit TimeStepper(AnalysisJob& job);

    bool Finished() const { return acceptedTime_ >= circuit_.finalTime; }

    /// Leaves the circuit at the next accepted point, or ends the run.
    void Step();

    /// Under uic, before the first step: leaves in the circuit the solution of a step of backward
    /// Euler from the initial conditions, of `share` of the first step's length, with the sources
    /// held at time 0; false where Newton's iteration finds none. `RestoreStart` then puts back
    /// the point that the first step sets out from.
    bool SolveFromInitialConditions(Real share);
    void RestoreStart();

private:
    static constexpr Real kShareAfterNonconvergence = 0.125;
    /// How close to a jump, as a share of the step that found it, the point before it must lie.
    static constexpr Real kJumpResolution = 0.01;
    /// Steps within two cuts after a failure of the smallest count as the smallest: a run whose
    /// Newton iteration fails wherever its step climbs further from the floor only creeps, however
    /// many points it takes there.
    static constexpr Real kNearSmallestShare =
        kShareAfterNonconvergence * kShareAfterNonconvergence;

    void LeaveAcceptedPoint();
    void PlaceStep();
    bool Attempt();
    bool SolveFromReleasedHolds();
    JumpsInStep FindJumps();
    JumpsInStep FindJumpsAlong(std::span<const Real> end);
    bool JumpIsPlaced(bool isSmallest);
    void ForgetJump();
    void PlaceBeforeJump(Real step);
    bool HalveBeforeSwitch();
    bool EndJustPastSwitch();
    bool RetryAcrossJump();
    bool CrossesWhereShorterFailed() const;
    bool RetryBeforeJump();
    bool KeepCrossingJump();
    void SeedRestingPast();
    bool StepIsAccurate();
    void Truncate(Real longest);
    bool TakesBackSpentCurrent() const;
    bool RunsOutOfStoredCharge();
    Real HeldOrGrownStep(Real allowed) const;
    bool EntersGrowingMode(Real error) const;
    bool FailsOnGrowingMode() const;
    bool PassesPoleOfGrowingMode();
    bool FailsSoonAfterStart() const;
    bool LengthensFloorFromStart();
    void KeepStepsBeyondGrowingMode(Real floor);
    void PutBackStart();
    void Accept();
    void Restart(Real step);
    bool Rescue();
    bool CreepsTowardsFold();
    bool JumpOverFold();
    bool LandBeyondFold();
    bool SolveBeyondFold(Init init, bool relaxes, bool afterRejection);
    /// The fatal error of a run that cannot get past, naming what holds it up.
    std::string StuckReason() const;
    void NoteTrouble();
    void NoteProgress();
    void CountFailuresFrom(Real time);
    void WatchProgress();
    /// The longest step that the run was asked to resolve: the maximum step, or the longest span
    /// between breakpoints where that is shorter.
    Real ResolvedScale() const;
    /// From the accepted point to the next corner of a source, whether a breakpoint marks it or it
    /// lies too close to the point to be marked.
    Real ToNextCorner() const;
    Real SmallestStep() const;
    int IterationLimit() const;

    AnalysisJob& job_;
    Circuit& circuit_;
    IntegMethod method_;
    std::optional<RingingDetector> ringingDetector_;
    /// Under the modified trapezoidal rule: the state slots of the charges that can run out within
    /// a step, whose currents the rule may carry on past them.
    std::vector<int> storedCharges_;
    /// Of those, the ones that no depletion charge stands beside, which leave nothing in their
    /// junction to carry a current once they have run out.
    std::vector<int> chargesWithoutDepletion_;

    Real acceptedTime_ = 0;
    Real acceptedStep_ = 0;  ///< the step that ended at `acceptedTime_`
    std::vector<Real> acceptedSolution_;
    std::vector<Real> previousSolution_;  ///< at the accepted point before
    /// Neither the step that ended at `acceptedTime_` nor that point holds a corner, so that the
    /// slope of that step goes on beyond it.
    bool slopeGoesOn_ = false;
    std::vector<Real> predictedEnd_;   ///< where that slope leads by the end of the present try
    bool solutionIsAccepted_ = false;  ///< the circuit's iterate is still `acceptedSolution_`
    /// The states at time 0, while steps from the initial conditions overwrite them, and what
    /// else those steps change: the integration formulas, and whether the solver refines every
    /// solve.
    std::optional<std::array<std::vector<Real>, 4>> startStates_;
    Integrator integratorAtStart_;
    bool refinesAtStart_ = false;
    bool firstStep_ = true;
    bool ringing_ = false;
    /// A jump of a source lies just after the accepted point, or lies within the present try.
    bool jumpAhead_ = false;
    bool crossedJump_ = false;   ///< the present try, or the last accepted step, crosses a jump
    Real jumpResolution_ = 0;    ///< while a jump is placed: how far before it its point may lie
    Real jumpDistance_ = 0;      ///< from the accepted point to the jump that a try is to cross
    Real jumpFoundStep_ = 0;     ///< the step in which it was found, which converged across it
    Real placedBeforeJump_ = 0;  ///< the end of the last try placed to end before a smooth one
    /// The end of such a try that failed to converge: the switch lies before it.
    Real switchBefore_ = 0;
    bool jumpRetried_ = false;  ///< a step that failed to cross it was tried again as long
    Real nextStep_;             ///< as wanted, before it is fitted to a breakpoint
    /// The slots of the stored charges that ran out within the present try, or the last accepted
    /// step; and whether the step before that ended where one ran out.
    std::vector<int> spentCharges_;
    bool afterRunOut_ = false;
    int order_ = 1;
    RingStepHold ringStepHold_;  ///< of the trapezoidal rule's steps through a resolved ring
    /// The step that ended at the last point where the trapezoidal rule rang, off any corner, and
    /// that point's time.
    Real ringStep_ = 0;
    Real ringTime_ = 0;
    /// The longest step at which the trapezoidal rule rang and the run came through the few ringing
    /// steps after it, 0 if none.
    Real ringStepComeThrough_ = 0;
    /// From a ring on, at each accepted point soon after it: the sign of the determinant of the
    /// last step's equations, 0 outside that time or where it is unknown, and the weight of the
    /// charges in them.
    int ringSign_ = 0;
    Real ringWeight_ = 0;
    /// The last try from the accepted point that truncation rejected, 0 if none, and its error as
    /// a multiple of what the tolerance allows.
    Real rejectedStep_ = 0;
    Real rejectedError_ = 0;
    /// The last breakpoint after the start that a point landed on, and the longest span between
    /// two of them, 0 before one has ended.
    std::optional<Real> lastBreakpoint_;
    Real longestBreakpointSpan_ = 0;
    /// Once a growing mode has drawn the step in, the shortest step for the rest of the run; 0
    /// before.
    Real growthFloor_ = 0;
    /// The step that the run's start asked for, before the cut at its corner, within the share of
    /// the maximum step that only a fast mode's steps lie below.
    Real startStep_ = 0;
    bool dampsGrownMode_ = false;  ///< the next try is the first at a floor that a mode set

    /// The end of the first try whose Newton iteration failed since a point last passed such an
    /// end or jumped over a fold, 0 if none; and the failures since.
    Real failedEnd_ = 0;
    int failuresBeforeFailedEnd_ = 0;

    int smallestStepsInARow_ = 0;
    bool leaping_ = false;         ///< over the trouble, after a rescue, until a point is accepted
    bool rescued_ = false;         ///< once in the run; its steps then no longer show its scale
    bool foldJumpTried_ = false;   ///< in this trouble, since its last rescue
    bool jumpedOverFold_ = false;  ///< the last point was reached by a jump over a fold
    /// The last rescue's leap, and where it ends.
    Real leap_ = 0;
    Real leapEnd_ = 0;
    /// Trouble begins when Newton's iteration fails, or the step is the smallest, after the run
    /// went well. It ends when the run has moved on: its step is back near the one that it had,
    /// and it has covered that step since the last leap or jump over a fold.
    bool inTrouble_ = false;
    Real troubleStart_ = 0;
    Real stepBeforeTrouble_ = 0;
    Real typicalStep_ = 0;  ///< the longest recent step, fading point by point, outside trouble
    /// Failures of Newton's iteration in this trouble since `failuresCountedFrom_`, from where the
    /// run has not yet covered `stepBeforeTrouble_`.
    int failuresInTrouble_ = 0;
    Real failuresCountedFrom_ = 0;
    /// Attempts of every kind, failed, rejected or accepted, since a watch began, at the start of a
    /// trouble, or where truncation cut the step far below the one that the run had; it lasts,
    /// over rescues and recoveries, until the run has covered `watchedStep_`, a share of the run,
    /// by its own steps from `watchedFrom_`, where it began or the last leap ended.
    int attemptsWatched_ = 0;
    Real watchedFrom_ = 0;
    Real watchedStep_ = 0;  ///< 0 while nothing is watched
    /// The longest step that the run has taken, less the time that it has covered since, in
    /// trouble or not: the scale at which the run has moved until now.
    Real runScale_ = 0;
    /// What failed last, Newton's iteration or a truncation error, and the node or instance that
    /// failed it: what a rescue names.
    std::string holdUp_;
    bool mayRescue_;
    Real nominalGmin_;
    /// Some type's truncation weighs what the rounding of the equations can move.
    bool truncationWeighsRounding_;
};

}  // namespace vorna::VORNA_SOLVER
