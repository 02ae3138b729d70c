// The time stepper: the length of each step of a transient, whether it stands, and the floors
// that growing modes set under it.

#include "engine/core/transient/time_stepper.h"

#include <algorithm>
#include <utility>

#include "engine/core/device/integration.h"
#include "engine/core/solver/operating_point.h"

namespace vorna::VORNA_SOLVER {
namespace {

/// Of the scale of the run, for the first step from initial conditions, whose solution stands in
/// for them at time 0; and of the ramp of "startup", for any first step.
constexpr Real kFirstStepShare = 1e-3;
constexpr Real kGrowthLimit = 2;
/// Where a new step costs a factorisation of many solves, a step grows only when truncation allows
/// this much more than the growth: the first try of a longer step finds a larger error than the
/// steps before it predict, since its divided differences span unequal steps, and a grid's steps
/// that grew as soon as the prediction allowed were mostly rejected, at two factorisations where
/// one would have done.
constexpr Real kCostlyGrowthRoom = 1.25;
/// Nor need such a step grow by less than this where truncation allows more, as it does soon after
/// a corner: every step still keeps to the tolerance, and the fewer lengths the steps take on their
/// way up, the fewer factorisations.
constexpr Real kCostlyGrowthLimit = 4;
/// A step stands unless its truncation error asks for less than this share of it.
constexpr Real kAcceptedShare = 0.9;
constexpr Real kShareAfterCorner = 0.1;
constexpr Real kShortestSampleLead = 1e-10;
constexpr int kMaxSmallestStepsInARow = 100;
/// A run whose Newton iteration fails this often before it has covered the step that it had
/// before the trouble, or a rescue's leap if that is shorter, only creeps, however far above the
/// smallest its step stays: a step cut after each failure grows again until it fails once more.
/// Its step has become too small for the run, and it is rescued as from the smallest. Hard instants
/// get past within a few dozen failures; a run that gets past more slowly, but faster than leaps
/// would take it, is left to do so.
constexpr int kMaxFailuresInTrouble = 500;
/// Truncation that cuts the step below this share of the scale at which the run has moved begins
/// a watch over its progress, as a trouble does.
constexpr Real kDeepCutShare = 1e-3;
/// A run that makes this many attempts, failed or not, from a trouble or a deep cut before it has
/// so covered a share of its length cannot get past, even where each attempt is accepted, or its
/// rescues follow each other with short recoveries between: leaps and leakage carry it, not its own
/// steps, and it ends with the step too small. Hard instants get past within a few hundred, and a
/// run rescued some six hundred times from a growing mode, in rows of twenty, within 33,000.
constexpr int kMaxAttemptsWatched = 64000;
/// Where the step follows the circuit stably, a shorter try has a smaller truncation error: under
/// backward Euler the error's share of the tolerance goes as the step, or at worst, where the
/// shorter step resolves a sharper bend, grows no faster than the step shrinks. A retry after a
/// ring whose error grows this many times faster than that bound follows a growing mode instead.
constexpr Real kGrowingErrorMargin = 4;
/// Above the floor that a growing mode has set, steps shorter than this many floors take backward
/// Euler, which damps the mode beyond the floor, where the trapezoidal rule would amplify it.
constexpr Real kDampedStepsBelow = 4;
/// A ring whose step is below this share of the scale of the run is far faster than anything that
/// the run was asked to resolve: a macromodel's own equations can grow at some 1e10 /s, far beyond
/// what it was made to follow, while the switching of Schmitt triggers and relaxation oscillators,
/// and of a converter's switch after its drive's corners, rings and fails at steps nearer the
/// scale of the run, where a floor would step over its edges.
constexpr Real kFastModeShare = 1e-3;
/// A mode that the steps after a ring follow has grown far enough to fail Newton's iteration within
/// this many ringing steps of the ring.
constexpr Real kFailingStepsAfterRing = 3;
/// The trapezoidal rule rings on a mode that grows at a rate r only at steps beyond 2 / r, so a
/// ring puts the pole of backward Euler, 1 / r, below half the ringing step. The steps after the
/// ring start from a tenth of it, and truncation holds those that follow a growing mode near that
/// pole or below it, where each step multiplies the mode, which the ring showed above its
/// tolerance: steps that grew back beyond this share of the ringing step followed no such mode.
constexpr Real kGrowingModeBand = 0.5;

/// How long the first step may be, before the cut that follows every corner: from an operating
/// point the print step, within the maximum step, and truncation then checks it as any other.
Real FirstStep(const Circuit& circuit) {
    const Real scale = std::min(circuit.maxStep, circuit.printStep);
    return std::min(circuit.uic ? kFirstStepShare * scale : scale,
                    circuit.startup ? kFirstStepShare * kStartupRampTime : kInfinity);
}

/// The state vectors, the present one first.
std::array<std::span<Real>, 4> StateVectors(Circuit& circuit) {
    return {circuit.state0, circuit.state1, circuit.state2, circuit.state3};
}

}  // namespace

TimeStepper::TimeStepper(AnalysisJob& job)
    : job_(job),
      circuit_(job.circuit),
      method_(circuit_.options.method == IntegrationMethod::Gear ? IntegMethod::Gear
                                                                 : IntegMethod::Trapezoidal),
      nextStep_(FirstStep(circuit_)),
      mayRescue_(circuit_.options.hacks.tradeAccuracyForConvergence),
      nominalGmin_(circuit_.options.gmin),
      truncationWeighsRounding_(std::ranges::any_of(circuit_.devices.All(),
                                                    &DeviceDescriptor::TruncationWeighsRounding)) {
    if (circuit_.options.method == IntegrationMethod::ModifiedTrapezoidal) {
        ringingDetector_.emplace(job.solver.AbsoluteTolerances(), circuit_.options.reltol);
        for (const auto& device : circuit_.devices.All()) {
            device->AddStoredCharges(storedCharges_);
            device->AddChargesWithoutDepletion(chargesWithoutDepletion_);
        }
    }
    for (const std::span<Real> past : {circuit_.state1, circuit_.state2, circuit_.state3}) {
        std::ranges::copy(circuit_.state0, past.begin());
    }
    circuit_.mode = Mode::Transient;
    circuit_.init = Init::Transient;
    circuit_.delta = nextStep_;
    // Before time 0 the circuit rested at its operating point, as if for steps of this length.
    // Initial conditions have no such past: the first step from them is short instead, and the
    // steps before it count as long ones, so that their start is not taken for a bend.
    circuit_.deltaOld.fill(circuit_.uic ? circuit_.maxStep : nextStep_);
    circuit_.atBreakpoint = true;
    Accept();
}

void TimeStepper::Step() {
    LeaveAcceptedPoint();
    while (!Attempt()) circuit_.PollHalt();

    firstStep_ = false;
    NoteProgress();
    // Rounding noise that a large conductance spreads over nodes that little else holds can look
    // like ringing, but is not worth a short step; it is weighed only when something rings.
    ringing_ = ringingDetector_ &&
               ringingDetector_->Observe(acceptedSolution_, circuit_.rhsOld, circuit_.delta) &&
               ringingDetector_->RingsAbove(job_.solver.RoundingNoise());
    if (PassesPoleOfGrowingMode()) KeepStepsBeyondGrowingMode(ringStep_);
    order_ = 2;
    Accept();
}

bool TimeStepper::SolveFromInitialConditions(Real share) {
    if (startStates_) {
        PutBackStart();
    } else {
        refinesAtStart_ = job_.solver.Refines();
        integratorAtStart_ = circuit_.integrator;
        startStates_.emplace();
        const auto states = StateVectors(circuit_);
        for (size_t k = 0; k < states.size(); ++k) {
            (*startStates_)[k].assign(states[k].begin(), states[k].end());
        }
    }
    const Real toBreakpoint = ToNextCorner();
    const Real length = share * kShareAfterCorner * std::min(nextStep_, toBreakpoint);
    const Real step = std::exchange(circuit_.delta, length);
    const StepHistory pastSteps = circuit_.deltaOld;
    circuit_.deltaOld[0] = length;
    circuit_.integrator = Integrator::ForStep(method_, 1, circuit_.deltaOld);
    const bool solved = job_.solver.Iterate(Init::Transient, IterationLimit());
    circuit_.delta = step;
    circuit_.deltaOld = pastSteps;
    return solved;
}

void TimeStepper::RestoreStart() {
    if (!startStates_) return;
    PutBackStart();
    // Expressions take their past at time 0 from the last load before the first step, which is to
    // be the load at the initial conditions that the start of the run made.
    circuit_.mode = Mode::TransientOp;
    job_.solver.LoadOnly(Init::Junction);
    circuit_.mode = Mode::Transient;
    circuit_.init = Init::Transient;
    PutBackStart();
    startStates_.reset();
}

void TimeStepper::PutBackStart() {
    const auto states = StateVectors(circuit_);
    for (size_t k = 0; k < states.size(); ++k) {
        std::ranges::copy((*startStates_)[k], states[k].begin());
    }
    circuit_.rhsOld = acceptedSolution_;
    circuit_.rhs = acceptedSolution_;
    circuit_.integrator = integratorAtStart_;
    job_.solver.SetRefines(refinesAtStart_);
}

void TimeStepper::Accept() {
    if (circuit_.time > failedEnd_) {
        failedEnd_ = 0;
        failuresBeforeFailedEnd_ = 0;
    }
    if (circuit_.atBreakpoint && circuit_.time > 0) {
        if (lastBreakpoint_) {
            longestBreakpointSpan_ =
                std::max(longestBreakpointSpan_, circuit_.time - *lastBreakpoint_);
        }
        lastBreakpoint_ = circuit_.time;
    }
    slopeGoesOn_ = !circuit_.atBreakpoint && !ringing_ && !crossedJump_ && !jumpedOverFold_;
    acceptedTime_ = circuit_.time;
    acceptedStep_ = circuit_.delta;
    std::swap(previousSolution_, acceptedSolution_);
    acceptedSolution_ = circuit_.rhsOld;
    solutionIsAccepted_ = true;
    circuit_.breakpoints.DropThrough(acceptedTime_ + circuit_.minBreak);
    if (circuit_.keepTimePoints) circuit_.timePoints.push_back(acceptedTime_);
    for (const auto& device : circuit_.devices.All()) device->Accept(circuit_);
}

void TimeStepper::LeaveAcceptedPoint() {
    for (const auto& device : circuit_.devices.All()) device->Advance(circuit_);
    circuit_.RotateStates();
    std::shift_right(circuit_.deltaOld.begin(), circuit_.deltaOld.end(), 1);

    // A short backward-Euler step forgets the currents before a corner, and so stops ringing too.
    // A jump over a fold, or across a source's jump, leaves such a corner, and so does a step taken
    // again by backward Euler where a charge's current turned over as the charge ran out: the
    // current of that step is the mean over it, which the trapezoidal rule would carry on past the
    // point.
    const bool crossedJump = std::exchange(crossedJump_, false);
    const bool chargeTurned = std::exchange(chargeRanOut_, false);
    const bool jumpedOverFold = std::exchange(jumpedOverFold_, false);
    // So does a step across which a stored charge ran out. The charge rests, spent, from there:
    // its course before is no bend for truncation to judge after the corner.
    const bool chargeRanOut = !spentCharges_.empty();
    for (const int slot : spentCharges_) {
        circuit_.state2[slot] = circuit_.state3[slot] = circuit_.state1[slot];
    }
    spentCharges_.clear();
    const bool afterRunOut = std::exchange(afterRunOut_, chargeRanOut);
    jumpDistance_ = 0;
    rejectedStep_ = 0;
    if (ringing_ && !circuit_.atBreakpoint && !crossedJump && !jumpedOverFold && !chargeRanOut) {
        if (ringStep_ > 0 && acceptedTime_ - ringTime_ >= kFailingStepsAfterRing * ringStep_) {
            ringStepComeThrough_ = std::max(ringStepComeThrough_, ringStep_);
        }
        ringStep_ = acceptedStep_;
        ringTime_ = acceptedTime_;
    }
    if (circuit_.atBreakpoint || ringing_ || crossedJump || jumpedOverFold || chargeTurned ||
        chargeRanOut) {
        const Real toBreakpoint = ToNextCorner();
        circuit_.closeCorner = kInfinity;
        if (firstStep_ && (circuit_.uic || job_.solver.Shunts().HoldsInitialConditions())) {
            startStep_ = std::min({nextStep_, toBreakpoint, kFastModeShare * ResolvedScale()});
        }
        Restart(kShareAfterCorner * std::min(nextStep_, toBreakpoint));
    } else if (jumpAhead_ && switchBefore_ - acceptedTime_ > jumpResolution_) {
        order_ = 1;
        PlaceBeforeJump((switchBefore_ - acceptedTime_) / 2);
    } else if (jumpAhead_) {
        order_ = 1;
        nextStep_ = std::max(nextStep_, jumpFoundStep_);
    }
    // The step after that corner ended the current that the junction could no longer carry, at a
    // jump of the voltage across the inductor that carried it, which the trapezoidal rule would
    // carry on in turn.
    if (afterRunOut && !chargeRanOut) order_ = 1;
    if (growthFloor_ > 0) {
        nextStep_ = std::max(nextStep_, growthFloor_);
        if (nextStep_ < kDampedStepsBelow * growthFloor_) order_ = 1;
    }
}

void TimeStepper::Restart(Real step) {
    nextStep_ = step;
    order_ = 1;
    ringStepHold_.Reset();
    spentCharges_.clear();
    if (ringingDetector_) ringingDetector_->Reset();
}

/// Lands on the next breakpoint, in two even steps where one would leave a sliver.
void TimeStepper::PlaceStep() {
    const Real next = circuit_.breakpoints.Next();
    const Real target = next < circuit_.finalTime - circuit_.minBreak ? next : circuit_.finalTime;
    const Real distance = target - acceptedTime_;
    Real step = std::max(std::min(nextStep_, circuit_.maxStep), SmallestStep());
    // The frequency response samples are taken where steps end; they need no new order.
    const Real toSample = circuit_.nextFraSampleTime - acceptedTime_;
    if (toSample > kShortestSampleLead && toSample < step) step = toSample;
    circuit_.atBreakpoint = distance <= step + circuit_.minBreak;
    circuit_.delta = circuit_.atBreakpoint ? distance : std::min(step, distance / 2);
    circuit_.time = circuit_.atBreakpoint ? target : acceptedTime_ + circuit_.delta;
    circuit_.deltaOld[0] = circuit_.delta;
    circuit_.integrator = Integrator::ForStep(method_, order_, circuit_.deltaOld);
}

/// Tries one step; either way it leaves the length of the next try in `nextStep_`.
bool TimeStepper::Attempt() {
    if (watchedStep_ > 0 && ++attemptsWatched_ > kMaxAttemptsWatched) {
        FatalError("%s", StuckReason());
    }
    PlaceStep();
    const Real step = std::min(nextStep_, circuit_.delta);
    const bool isSmallest = step <= SmallestStep();
    const bool nearSmallest = kNearSmallestShare * step <= SmallestStep();
    std::ranges::copy(circuit_.state1, circuit_.state0.begin());
    // Only a try that failed has left an iterate of its own.
    if (!std::exchange(solutionIsAccepted_, false)) circuit_.rhsOld = acceptedSolution_;

    const Init init = firstStep_ ? Init::Transient : Init::Predict;
    const int iterationLimit = IterationLimit();
    dampsGrownMode_ = false;
    if (!job_.solver.Iterate(init, iterationLimit) && !SolveFromReleasedHolds()) {
        spentCharges_.clear();
        holdUp_ = job_.solver.DescribeFailure();
        const Real failedStep = std::min(nextStep_, circuit_.delta);
        if (LengthensFloorFromStart()) return false;
        if (FailsOnGrowingMode()) {
            KeepStepsBeyondGrowingMode(ringStep_);
            return false;
        }
        if (FailsSoonAfterStart()) {
            KeepStepsBeyondGrowingMode(startStep_);
            return false;
        }
        NoteTrouble();
        if (isSmallest || ++failuresInTrouble_ > kMaxFailuresInTrouble) {
            return Rescue();
        } else if (!rescued_ && CreepsTowardsFold()) {
            if (JumpOverFold()) return true;
            Restart(kShareAfterNonconvergence * failedStep);
        } else if (!HalveBeforeSwitch() && !KeepCrossingJump() && !RetryAcrossJump() &&
                   !RetryBeforeJump()) {
            Restart(kShareAfterNonconvergence * failedStep);
        }
        return false;
    }
    if (!firstStep_ && !leaping_ && !JumpIsPlaced(isSmallest)) return false;
    if (!StepIsAccurate() && !isSmallest) return false;

    smallestStepsInARow_ = nearSmallest ? smallestStepsInARow_ + 1 : 0;
    if (smallestStepsInARow_ == 1) NoteTrouble();
    if (smallestStepsInARow_ <= kMaxSmallestStepsInARow) return true;
    return Rescue();
}

/// The operating point held the nodes of `.ic` at their values, which the first step releases. A
/// node that no charge holds must then leave its value at once, and may have far to go, where
/// Newton's iteration from the held point can swing to and fro across it for ever: a source
/// whose output has saturated, which the hold had driven to its limit, shows the iteration no way
/// back. Gmin stepping leads the first step's equations there from ones that every node's
/// conductance makes easy, as it leads those of an operating point. Such a node jumps at the start
/// of the step, and the point after the jump lies as close to it as after a source's jump.
bool TimeStepper::SolveFromReleasedHolds() {
    if (!firstStep_ || circuit_.uic || !job_.solver.Shunts().HoldsInitialConditions()) {
        return false;
    }
    nextStep_ = kJumpResolution * circuit_.delta;
    PlaceStep();
    circuit_.rhsOld = acceptedSolution_;
    std::ranges::copy(circuit_.state1, circuit_.state0.begin());
    return SolveByGminStepping(circuit_, job_.solver, Init::Transient,
                               circuit_.options.sweepIterations);
}

/// Only the first load has given every charge its starting value. Before it the charges were at
/// rest, so their past holds that value, and the first step is checked against it.
void TimeStepper::SeedRestingPast() {
    for (const std::span<Real> past : {circuit_.state2, circuit_.state3}) {
        std::ranges::copy(circuit_.state1, past.begin());
    }
}

bool TimeStepper::StepIsAccurate() {
    const Real wanted = nextStep_;
    nextStep_ = kGrowthLimit * circuit_.delta;
    if (firstStep_) SeedRestingPast();
    if (leaping_ || crossedJump_) return true;
    // Backward Euler's try across the end of a stored charge is as long as the trapezoidal try
    // that truncation allowed; it stands where the charge has run out within it too.
    if (!spentCharges_.empty()) {
        std::erase_if(spentCharges_, [&](int slot) { return !ChargeIsSpent(circuit_, slot); });
        if (!spentCharges_.empty()) return true;
    }

    const bool factorsOutlast = job_.solver.FactorsOutlastTheStep();
    if (factorsOutlast) nextStep_ = kCostlyGrowthRoom * kCostlyGrowthLimit * circuit_.delta;
    const Real longest = nextStep_;
    Truncate(longest);
    if (!storedCharges_.empty() && (ChargeRanOutWithinLastStep() || TakesBackSpentCurrent())) {
        // Taken again by backward Euler, which carries no current on from the point before.
        order_ = 1;
        nextStep_ = circuit_.delta;
        return false;
    }
    if (truncationWeighsRounding_ &&
        !(nextStep_ >= kAcceptedShare * std::min(circuit_.delta, circuit_.maxStep))) {
        // A state that the rounding of the equations moves by more than its tolerance would have
        // its step cut without end; what the rounding can make is weighed only where truncation
        // would reject the step, since finding it costs a solve.
        circuit_.roundingShift = job_.solver.RoundingShift();
        Truncate(longest);
        circuit_.roundingShift = {};
    }
    const Real limit = nextStep_;
    const Real share = circuit_.delta / nextStep_;
    const Real error = order_ == 1 ? share : share * share;
    if (factorsOutlast && nextStep_ >= kAcceptedShare * circuit_.delta) {
        nextStep_ = HeldOrGrownStep(nextStep_);
    }
    nextStep_ = std::min(nextStep_, circuit_.maxStep);
    if (nextStep_ < kDeepCutShare * runScale_) WatchProgress();
    bool accurate = nextStep_ >= kAcceptedShare * std::min(circuit_.delta, circuit_.maxStep);
    // Where the factors outlast the step, a step that stands is held already.
    if (accurate && order_ == 2 && !factorsOutlast) {
        const int slot = circuit_.truncationLimit.state;
        const Real change = slot >= 0 ? circuit_.state0[slot] - circuit_.state1[slot] : 0;
        nextStep_ = std::min(nextStep_, ringStepHold_.Next(limit, slot, change));
    } else if (order_ != 2) {
        ringStepHold_.Reset();
    }
    if (!accurate && EntersGrowingMode(error)) {
        KeepStepsBeyondGrowingMode(ringStep_);
        return false;
    }
    if (!accurate) {
        job_.solver.RefineIfTruncationMayReadRounding();
        rejectedStep_ = circuit_.delta;
        rejectedError_ = error;
        if (const Circuit::TruncationLimit limit = circuit_.truncationLimit;
            limit.step == nextStep_) {
            holdUp_ = job_.solver.DescribeTroubleWith(limit.instance
                                                          ? StateOwner{.instance = limit.instance}
                                                          : circuit_.OwnerOfState(limit.state));
        }
        // A step that was stretched to reach a breakpoint must not be tried again unchanged.
        nextStep_ = std::min(nextStep_, kAcceptedShare * wanted);
    }
    if (growthFloor_ > 0) {
        accurate = accurate || circuit_.delta <= growthFloor_;
        nextStep_ = std::max(nextStep_, growthFloor_);
    }
    if (!accurate && jumpAhead_ && jumpDistance_ == 0) {
        // A point that truncation shortened is not the one placed before the jump, which lies
        // further on: the run steps on from it as from any other, and the step that next reaches
        // the jump places it anew. Crossing it from there by backward Euler would hold every point
        // before the jump to the short steps that backward Euler needs.
        ForgetJump();
    }
    if (accurate && !chargesWithoutDepletion_.empty() && RunsOutOfStoredCharge()) {
        // Taken again by backward Euler, which ends the current with the charge.
        order_ = 1;
        nextStep_ = circuit_.delta;
        return false;
    }
    return accurate;
}

/// Lowers `nextStep_` from `longest` to what the truncation errors of the step allow.
void TimeStepper::Truncate(Real longest) {
    nextStep_ = longest;
    circuit_.truncationLimit = {};
    for (const auto& device : circuit_.devices.All()) device->Truncate(circuit_, nextStep_);
    job_.solver.Shunts().Truncate(nextStep_);
}

/// Whether the trapezoidal rule's try carries on the current of a charge that has run out, and an
/// unknown turns back with it from its course over the last step, by more than its tolerance and
/// than the rounding of the equations can make it. Where a charge runs out within a step, as a
/// transistor's stored charge does as it switches off, the current left over at the end of that
/// step turns over at every point after it, by far more than the charge that is left could carry
/// within a step, and a node that nothing else holds follows it to and fro by volts. The unknowns
/// are only looked at where such a charge is found.
bool TimeStepper::TakesBackSpentCurrent() const {
    if (order_ != 2 || previousSolution_.size() != acceptedSolution_.size()) return false;
    const auto isSpent = [&](const StoredCharge& charge) {
        return CurrentOutlivesCharge(circuit_, charge.charge);
    };
    if (!std::ranges::any_of(storedCharges_, isSpent)) return false;
    const TaskOptions& options = circuit_.options;
    const std::span<const Real> tolerances = job_.solver.AbsoluteTolerances();
    const std::span<const Real> noise = job_.solver.RoundingNoise();
    for (size_t i = 1; i < acceptedSolution_.size(); ++i) {
        const Real last = acceptedSolution_[i] - previousSolution_[i];
        const Real now = circuit_.rhsOld[i] - acceptedSolution_[i];
        if (!(last * now < 0)) continue;
        const Real swing = std::min(std::abs(last), std::abs(now));
        if (swing > options.reltol * std::abs(circuit_.rhsOld[i]) + tolerances[i] + noise[i]) {
            return true;
        }
    }
    return false;
}

/// Whether the trapezoidal rule's try carries on the current of a charge that ran out within the
/// step, which nothing is left to carry; the charges that did are kept in `spentCharges_`.
bool TimeStepper::RunsOutOfStoredCharge() {
    if (order_ != 2) return false;
    for (const int slot : chargesWithoutDepletion_) {
        if (ChargeRunsOutWithinStep(circuit_, slot)) spentCharges_.push_back(slot);
    }
    return !spentCharges_.empty();
}

/// Whether the trapezoidal rule's try turns over the current of a charge that ran out within the
/// last step beside a depletion charge that goes on holding its junction. The current that the
/// rule leaves over at the end of that step comes back with its sign turned, and the node follows
/// it past where the charge's running out leaves it. Its backward-Euler step carries the mean of
/// the step instead, so that the step after it starts afresh, as after a corner.
bool TimeStepper::ChargeRanOutWithinLastStep() {
    if (order_ != 2) return false;
    const auto ranOut = [&](const StoredCharge& charge) {
        return charge.KeepsDepletionCharge() &&
               CurrentTurnsAsChargeRunsOut(circuit_, charge.charge, charge.stored);
    };
    chargeRanOut_ = std::ranges::any_of(storedCharges_, ranOut);
    return chargeRanOut_;
}

/// Where the factors of this step serve the next one of the same length, and new ones cost many
/// solves, a step that would stand stays as long as it is, until truncation allows it to grow
/// fourfold or twofold, or to reach the maximum step, with room to spare.
Real TimeStepper::HeldOrGrownStep(Real allowed) const {
    for (const Real growth : {kCostlyGrowthLimit, kGrowthLimit}) {
        const Real longer = std::min(growth * circuit_.delta, circuit_.maxStep);
        if (allowed >= kCostlyGrowthRoom * longer) return longer;
    }
    return circuit_.delta;
}

/// A try shorter than the one that truncation rejected at the same point, soon after a ring,
/// whose error grew far beyond what stable dynamics allow, and whose ring took a step longer than
/// the present one and any floor before.
bool TimeStepper::EntersGrowingMode(Real error) const {
    const bool soonAfterRing = acceptedTime_ - ringTime_ < ringStep_;
    if (!soonAfterRing || rejectedStep_ <= circuit_.delta || rejectedError_ <= 0 ||
        ringStep_ <= std::max(circuit_.delta, growthFloor_)) {
        return false;
    }
    const Real growth = error / rejectedError_ * (circuit_.delta / rejectedStep_);
    return growth > kGrowingErrorMargin;
}

/// Within a few ringing steps of a ring, a try shorter than the ringing step fails to converge. A
/// mode that grows at the rate r makes the equations of backward Euler singular at a step of 1 / r
/// and those of the trapezoidal rule at 2 / r, so the short steps after a ring can fall near either
/// pole, while the equations of a stable linear circuit only grow better conditioned as the step
/// shrinks. Only a mode far faster than the run's longest step counts, and only from a ring whose
/// step was the run's own: outside trouble, in a run that no rescue has yet carried. Equations
/// found singular show the pole itself; an iteration that only ran out shows the mode only where
/// the ring took a longer step than any ring that the run came through: a mode that grows fast
/// enough to ring at a step rings and grows at every longer one too, so a run that rang at a longer
/// step and went on rings at the corners of its own dynamics, such as a junction that a real ring
/// turns on and off, which may need more iterations than it got; and only where the try lay within
/// the band of such a mode, below half the ringing step. A real ring that the steps resolve, which
/// turns a junction on and off, fails after steps that truncation let grow back to near the ringing
/// step, and backward Euler at that step would damp it away.
bool TimeStepper::FailsOnGrowingMode() const {
    const bool soonAfterRing = acceptedTime_ - ringTime_ < kFailingStepsAfterRing * ringStep_;
    return soonAfterRing && !inTrouble_ && !rescued_ &&
           ringStep_ > std::max(circuit_.delta, growthFloor_) &&
           ringStep_ <= kFastModeShare * ResolvedScale() &&
           (job_.solver.FoundSingularEquations() ||
            (ringStep_ > ringStepComeThrough_ && circuit_.delta < kGrowingModeBand * ringStep_));
}

/// From a ring on, the equations of two accepted steps in a row, soon after it, have determinants
/// of opposite signs. Each step's equations are those of the circuit linearised at its iterate,
/// G + s C, where s, the weight of the charges in their companions, is 2 / h under the trapezoidal
/// rule and 1 / h under backward Euler. Their determinant, a polynomial in s, vanishes only at the
/// natural frequencies of the circuit, so between the two weights lies a real one on the right of
/// the plane: a mode that grows at a rate r faster than the smaller weight. A stable circuit has
/// none there, however the step shrinks, nor has a junction that a ring turns on, whose current
/// grows as an exponential of its voltage while its conductance stays positive. The sign shows the
/// mode as soon as the steps after the ring enter its band, before they have followed it far. Where
/// r is faster than 2 / the ringing step, backward Euler damps the mode there, by 1 / |1 - r h| a
/// step. The ring must be the run's own and far faster than its scale, as for a failure.
bool TimeStepper::PassesPoleOfGrowingMode() {
    const bool ringsOffCorner = ringing_ && !circuit_.atBreakpoint && !crossedJump_ &&
                                !jumpedOverFold_ &&
                                circuit_.delta <= kFastModeShare * ResolvedScale();
    const bool soonAfterRing = !ringing_ && ringSign_ != 0 &&
                               acceptedTime_ - ringTime_ < kFailingStepsAfterRing * ringStep_ &&
                               ringStep_ > std::max(circuit_.delta, growthFloor_);
    if ((!ringsOffCorner && !soonAfterRing) || inTrouble_ || rescued_) {
        ringSign_ = 0;
        return false;
    }
    const int sign = circuit_.matrix.DeterminantSign();
    const int signBefore = std::exchange(ringSign_, sign);
    const Real weightBefore = std::exchange(ringWeight_, circuit_.integrator.ag0);
    // The ring's own step is `ringStep_` from the next point on.
    return !ringsOffCorner && sign * signBefore < 0 &&
           std::min(weightBefore, ringWeight_) >= 2 / ringStep_;
}

/// From initial conditions every mode is thrown at once, and the first steps, cut at the start
/// and short besides under uic, can already lie within the band of a fast growing mode, with no
/// ring to show it. The steps after the first point show it instead: once the first step has
/// converged from the initial conditions, the hard one, the solution of a stable circuit moves
/// little over steps shorter than the one that the start asked for, and they converge; where one
/// fails within a few of the start's steps, a mode grows. Only a mode far faster than the run's
/// longest step counts, as for a ring, so the start's step is taken within that share of it. From
/// an operating point the circuit rests, and no mode is thrown. A trouble that the first step's own
/// failures began is the start's: that step sets out from initial conditions that nothing has
/// solved, and a mode whose loop gain grows as the step shrinks fails it at the start's step too.
bool TimeStepper::FailsSoonAfterStart() const {
    const bool troubleOfFirstStep = inTrouble_ && troubleStart_ == 0;
    return startStep_ > 0 && !firstStep_ && ringStep_ == 0 && growthFloor_ == 0 &&
           (!inTrouble_ || troubleOfFirstStep) && !rescued_ &&
           acceptedTime_ < kFailingStepsAfterRing * startStep_ && circuit_.delta < startStep_;
}

/// A floor from the start that fails at its own step once more in the same trouble lies near the
/// band, where backward Euler damps the mode only a little, or within it, where it follows the
/// mode too: the floor doubles, further beyond the band, as far as a fast mode's steps reach.
/// Beyond that it is given up, and only a ring may set one. True when the floor has doubled.
bool TimeStepper::LengthensFloorFromStart() {
    if (startStep_ == 0 || growthFloor_ != startStep_ || circuit_.delta < growthFloor_ ||
        !inTrouble_) {
        return false;
    }
    const Real longest = kFastModeShare * ResolvedScale();
    if (startStep_ >= longest) {
        growthFloor_ = startStep_ = 0;
        return false;
    }
    startStep_ = std::min(2 * startStep_, longest);
    KeepStepsBeyondGrowingMode(startStep_);
    return true;
}

/// The given step lay beyond the band in which the mode grows: the trapezoidal rule rings on a
/// growing mode only there, and the steps after a start fail within it. Backward Euler
/// damps the mode at that step. Within the band truncation would honestly follow the growth, so no
/// later step falls back into it. The first step at the floor moves the solution from where the
/// mode has grown to where it is damped, which may lie as far as a start from initial conditions.
void TimeStepper::KeepStepsBeyondGrowingMode(Real floor) {
    growthFloor_ = floor;
    nextStep_ = growthFloor_;
    order_ = 1;
    dampsGrownMode_ = true;
}

/// The maximum step follows the stop time alone, while sources bend at their breakpoints as often
/// as the run is asked to follow them: a converter run for many periods resolves its switching
/// period, however long the maximum step. Only spans between two bends count, once the run has
/// come through one: the span from the start is a source's delay, or its first edge.
Real TimeStepper::ResolvedScale() const {
    return longestBreakpointSpan_ > 0 ? std::min(circuit_.maxStep, longestBreakpointSpan_)
                                      : circuit_.maxStep;
}

Real TimeStepper::ToNextCorner() const {
    return std::min(circuit_.breakpoints.Next(), circuit_.closeCorner) - acceptedTime_;
}

/// Late in a long run it is the resolution of the time itself that sets the limit.
Real TimeStepper::SmallestStep() const {
    return std::max<Real>(circuit_.deltaMin,
                          4 * std::numeric_limits<double>::epsilon() * acceptedTime_);
}

/// Under uic the first step stands in for the operating point: it sets out from initial conditions
/// that nothing has solved, and a shorter try sets out from them again, so it has the iterations
/// that the operating point would have. Junctions that the initial conditions leave far from their
/// solution, as clamps to rails that start at zero, need some twenty to climb to it. So has the
/// first try at a floor that damps a grown mode.
int TimeStepper::IterationLimit() const {
    return (firstStep_ && circuit_.uic) || dampsGrownMode_ ? circuit_.options.opIterations
                                                           : circuit_.options.transientIterations;
}

}  // namespace vorna::VORNA_SOLVER
