#include "engine/core/transient/time_stepper.h"

#include <algorithm>
#include <utility>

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
constexpr Real kShareAfterNonconvergence = 0.125;
constexpr Real kShareAfterCorner = 0.1;

constexpr Real kRescueStep = 1e-9;
constexpr Real kShortestSampleLead = 1e-10;
constexpr int kMaxRescues = 50;
/// Rescues are consecutive until the step is back at this share of the one before the trouble.
constexpr Real kRecoveredShare = 0.1;
/// How fast the memory of the steps that a run has taken fades, for each point: tenfold in ten
/// points, so that the steps of a few points ago, before a corner shortened them, still count.
constexpr Real kTypicalStepFading = 0.8;
constexpr int kMaxSmallestStepsInARow = 100;
/// Steps within two cuts after a failure of the smallest count as the smallest: a run whose Newton
/// iteration fails wherever its step climbs further from the floor only creeps, however many
/// points it takes there.
constexpr Real kNearSmallestShare = kShareAfterNonconvergence * kShareAfterNonconvergence;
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
/// A watch measures progress over this share of the run's length: a run that covers that much by
/// its own steps, without a leap or a rescue, within the attempts of a watch is getting past,
/// however slowly, and one that does not would need more attempts than any run should to finish.
constexpr Real kRunShare = 1e-4;
/// Nor need it cover more than this many leaps: a long run, or one that ends on a steady state
/// long before its stop time, is getting past once its own steps carry it that far, where a run
/// carried by leaps gets a leap at most further between them.
constexpr Real kLeapsOfProgress = 1000;
/// A run that makes this many attempts, failed or not, from a trouble or a deep cut before it has
/// so covered a share of its length cannot get past, even where each attempt is accepted, or its
/// rescues follow each other with short recoveries between: leaps and leakage carry it, not its own
/// steps, and it ends with the step too small. Hard instants get past within a few hundred, and a
/// run rescued some six hundred times from a growing mode, in rows of twenty, within 33,000.
constexpr int kMaxAttemptsWatched = 64000;
/// A run whose Newton iteration fails this many times before it has passed the end of the first
/// try that failed may be creeping up to a fold: each failure cuts the step and each point lies
/// closer to it. Where it is not, the jump still ends on a step that truncation allows, or the
/// run goes on as after any failure.
constexpr int kFailuresBeforeFold = 8;
/// How close to a jump, as a share of the step that found it, the point before it must lie.
constexpr Real kJumpResolution = 0.01;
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
    const Real toBreakpoint = circuit_.breakpoints.Next() - acceptedTime_;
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
    // A jump over a fold, or across a source's jump, leaves such a corner.
    const bool crossedJump = std::exchange(crossedJump_, false);
    const bool jumpedOverFold = std::exchange(jumpedOverFold_, false);
    jumpDistance_ = 0;
    rejectedStep_ = 0;
    if (ringing_ && !circuit_.atBreakpoint && !crossedJump && !jumpedOverFold) {
        if (ringStep_ > 0 && acceptedTime_ - ringTime_ >= kFailingStepsAfterRing * ringStep_) {
            ringStepComeThrough_ = std::max(ringStepComeThrough_, ringStep_);
        }
        ringStep_ = acceptedStep_;
        ringTime_ = acceptedTime_;
    }
    if (circuit_.atBreakpoint || ringing_ || crossedJump || jumpedOverFold) {
        const Real toBreakpoint = circuit_.breakpoints.Next() - acceptedTime_;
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
    if (growthFloor_ > 0) {
        nextStep_ = std::max(nextStep_, growthFloor_);
        if (nextStep_ < kDampedStepsBelow * growthFloor_) order_ = 1;
    }
}

void TimeStepper::Restart(Real step) {
    nextStep_ = step;
    order_ = 1;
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

    const bool factorsOutlast = job_.solver.FactorsOutlastTheStep();
    if (factorsOutlast) nextStep_ = kCostlyGrowthRoom * kCostlyGrowthLimit * circuit_.delta;
    const Real longest = nextStep_;
    Truncate(longest);
    if (truncationWeighsRounding_ &&
        !(nextStep_ >= kAcceptedShare * std::min(circuit_.delta, circuit_.maxStep))) {
        // A state that the rounding of the equations moves by more than its tolerance would have
        // its step cut without end; what the rounding can make is weighed only where truncation
        // would reject the step, since finding it costs a solve.
        circuit_.roundingShift = job_.solver.RoundingShift();
        Truncate(longest);
        circuit_.roundingShift = {};
    }
    const Real share = circuit_.delta / nextStep_;
    const Real error = order_ == 1 ? share : share * share;
    if (factorsOutlast && nextStep_ >= kAcceptedShare * circuit_.delta) {
        nextStep_ = HeldOrGrownStep(nextStep_);
    }
    nextStep_ = std::min(nextStep_, circuit_.maxStep);
    if (nextStep_ < kDeepCutShare * runScale_) WatchProgress();
    bool accurate = nextStep_ >= kAcceptedShare * std::min(circuit_.delta, circuit_.maxStep);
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
    return accurate;
}

/// Lowers `nextStep_` from `longest` to what the truncation errors of the step allow.
void TimeStepper::Truncate(Real longest) {
    nextStep_ = longest;
    circuit_.truncationLimit = {};
    for (const auto& device : circuit_.devices.All()) device->Truncate(circuit_, nextStep_);
    job_.solver.Shunts().Truncate(nextStep_);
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

/// A source that jumps within a step, as an ideal comparator does, leaves a truncation error that
/// no shorter step would mend, and a Newton iteration that the shorter step only makes harder: the
/// charges that the jump moves must then move as larger currents. So the jump is placed instead.
/// The step is tried again to end just before it; then a backward-Euler step, which applies the new
/// value from its start on, crosses it, and the integration starts afresh, as after a corner.
/// Returns false when the step must be tried again.
bool TimeStepper::JumpIsPlaced(bool isSmallest) {
    const JumpsInStep jumps = FindJumps();
    if (!jumps.Any()) {
        // Only the point that was placed before the jump keeps its resolution.
        if (!jumpAhead_) jumpResolution_ = 0;
        return true;
    }
    if (jumpResolution_ == 0) {
        jumpResolution_ = kJumpResolution * circuit_.delta;
        jumpFoundStep_ = circuit_.delta;
        jumpRetried_ = false;
    }
    const Real first = jumps.first * circuit_.delta;
    const Real last = jumps.last * circuit_.delta;
    const bool switchIsNear = jumpAhead_ && switchBefore_ > acceptedTime_ &&
                              switchBefore_ - acceptedTime_ <= jumpResolution_;
    if (switchIsNear && !EndJustPastSwitch()) return false;
    if ((last <= jumpResolution_ && order_ == 1) || switchIsNear || isSmallest) {
        crossedJump_ = true;
        ForgetJump();
        return true;
    }
    jumpAhead_ = true;
    if (first > jumpResolution_) {
        nextStep_ = first - jumpResolution_ / 2;
        // Only a smooth switch can lie before where its course placed it.
        placedBeforeJump_ = jumps.smooth ? acceptedTime_ + nextStep_ : 0;
    } else {
        // Crossed alone, by backward Euler.
        jumpDistance_ = first;
        order_ = 1;
        nextStep_ = last > jumpResolution_ ? last - jumpResolution_ / 2 : circuit_.delta;
    }
    return false;
}

/// What was learnt of a jump ahead holds for it alone: a later jump, found by another step, is
/// placed afresh, and neither the end of a try placed before this one nor the end beyond which
/// this one's switch lies may steer the tries before it.
void TimeStepper::ForgetJump() {
    jumpAhead_ = false;
    jumpResolution_ = 0;
    placedBeforeJump_ = 0;
    switchBefore_ = 0;
}

void TimeStepper::PlaceBeforeJump(Real step) {
    nextStep_ = step;
    placedBeforeJump_ = acceptedTime_ + step;
}

/// A try placed to end before a smooth jump that fails to converge ends beyond the switch: a
/// comparator whose smooth edge a loop through resistive hysteresis turns into a fold switches once
/// the loop's gain reaches one, before its output has gone half way, where its course placed the
/// jump, and past the fold a short step finds neither branch. The switch then lies between the
/// accepted point and the end of that try, and the tries halve that span, each from the last point
/// before it, until it is within the resolution of the jump; the step that found the jump then
/// crosses.
bool TimeStepper::HalveBeforeSwitch() {
    if (!jumpAhead_ || jumpDistance_ != 0 || circuit_.time > placedBeforeJump_) return false;
    switchBefore_ = circuit_.time;
    order_ = 1;
    if (circuit_.delta > jumpResolution_) {
        PlaceBeforeJump(circuit_.delta / 2);
    } else {
        nextStep_ = jumpFoundStep_;
    }
    return true;
}

/// Near a fold only a long step finds the branch beyond it; once one has, from within the
/// resolution before the switch, it is solved again, from its own solution, to end half the
/// resolution past the switch, as a step across a source's jump does, so that the edge lies where
/// the switch does and not along a straight line over the long step. Where that fails, the long
/// step stands. False when neither can be solved again.
bool TimeStepper::EndJustPastSwitch() {
    const Real longStep = circuit_.delta;
    const Real crossing = switchBefore_ - acceptedTime_ + jumpResolution_ / 2;
    if (longStep <= crossing) return true;
    const std::vector<Real> beyond = circuit_.rhsOld;
    for (const Real step : {crossing, longStep}) {
        nextStep_ = step;
        PlaceStep();
        std::ranges::copy(circuit_.state1, circuit_.state0.begin());
        if (job_.solver.Iterate(Init::Float, circuit_.options.transientIterations)) return true;
        circuit_.rhsOld = beyond;
    }
    return false;
}

/// Up to the first jump within a step the circuit moves smoothly; from it on, the nodes that the
/// jump drives move with it. The straight line from the start of the step to its solution takes
/// them to their new values from the start on: a comparator whose input the jump itself moves so
/// seems to jump almost at once, wherever its threshold lies, and the run creeps towards the jump
/// in points a little apart; a current that the jump turns back within the step seems never to
/// reach its threshold. So where the straight line finds jumps, they are placed along the course
/// on which the slope of the last step goes on, which no jump within this one has bent; along the
/// straight line only where that slope does not go on, since a corner or a jump ended that step,
/// or where that course finds no jump.
JumpsInStep TimeStepper::FindJumps() {
    const JumpsInStep alongLine = FindJumpsAlong(circuit_.rhsOld);
    if (!alongLine.Any() || !slopeGoesOn_) return alongLine;
    const Real share = circuit_.delta / acceptedStep_;
    predictedEnd_.resize(acceptedSolution_.size());
    for (std::size_t i = 0; i < acceptedSolution_.size(); ++i) {
        predictedEnd_[i] =
            acceptedSolution_[i] + share * (acceptedSolution_[i] - previousSolution_[i]);
    }
    const JumpsInStep alongSlope = FindJumpsAlong(predictedEnd_);
    return alongSlope.Any() ? alongSlope : alongLine;
}

JumpsInStep TimeStepper::FindJumpsAlong(std::span<const Real> end) {
    JumpsInStep jumps;
    for (const auto& device : circuit_.devices.All()) {
        device->FindJumps(circuit_, acceptedSolution_, end, jumps);
    }
    return jumps;
}

/// A step that failed to cross a jump placed just ahead is cut, but only as far as it still crosses
/// it, down to one that ends half the resolution beyond it. A step that fell short would only creep
/// towards the jump: each point after it lies closer still, each new try to cross starts as long
/// as the step that found the jump and is cut as before, and the run so comes down to the smallest
/// step there.
bool TimeStepper::KeepCrossingJump() {
    if (!jumpAhead_ || jumpDistance_ == 0) return false;
    const Real crossing = jumpDistance_ + jumpResolution_ / 2;
    if (circuit_.delta <= crossing) return false;
    order_ = 1;
    nextStep_ = std::max(kShareAfterNonconvergence * circuit_.delta, crossing);
    return true;
}

/// The step that found a jump crossed it; a shorter one that fails to is tried again as long, or as
/// long as the steps of the run before the trouble where those are longer. A jump that a step which
/// trouble had already shortened found lies so close ahead that a short step across it ends before
/// the jump has moved what its condition reads by more than the iteration's own course moves it
/// back: a comparator whose input the switch that it drives moves then only flips to and fro.
bool TimeStepper::RetryAcrossJump() {
    if (!jumpAhead_ || jumpRetried_) return false;
    const Real longest = std::max(jumpFoundStep_, typicalStep_);
    if (circuit_.delta >= longest) return false;
    jumpRetried_ = true;
    order_ = 1;
    nextStep_ = longest;
    return true;
}

/// A step that failed to converge across a jump that it holds is tried again to end before it.
bool TimeStepper::RetryBeforeJump() {
    if (jumpAhead_ || firstStep_ || leaping_) return false;
    const JumpsInStep jumps = FindJumps();
    if (!jumps.Any()) return false;
    const Real resolution = kJumpResolution * circuit_.delta;
    const Real first = jumps.first * circuit_.delta;
    if (first <= resolution) return false;
    jumpResolution_ = resolution;
    jumpFoundStep_ = circuit_.delta;
    jumpRetried_ = false;
    jumpAhead_ = true;
    nextStep_ = first - jumpResolution_ / 2;
    return true;
}

/// No step is short enough. Where the equations fold, as where a loop's gain through a device
/// grows past one as the step shrinks, the short steps have followed the solution to the fold and
/// find none beyond it nearby, while a long step has one solution, beyond it. So first jump, once
/// in each trouble and at full accuracy; only if that fails, try a long step over the trouble with
/// more leakage everywhere. True when the jump has left a solution to accept.
bool TimeStepper::Rescue() {
    NoteTrouble();
    CountFailuresFrom(acceptedTime_);
    if (!std::exchange(foldJumpTried_, true) && JumpOverFold()) return true;
    // A jump over a fold is no leap, and the watch goes on over it; the leap counts for nothing.
    WatchProgress();
    const std::string reason = StuckReason();
    mayRescue_ = mayRescue_ || job_.host.ContinueAfterTinyStep(reason);
    if (!mayRescue_ || ++circuit_.stepRescueCount > kMaxRescues) FatalError("%s", reason);
    rescued_ = true;
    if (circuit_.stepRescueCount == 1) {
        circuit_.log.LogPrintf("WARNING: %s; going on with reduced accuracy.\n", reason);
        // The steps before the trouble may have dwindled on the way to the floor, so the run has
        // got past it only once it takes steps, or covers time, of the leap's own scale.
        stepBeforeTrouble_ =
            std::max(stepBeforeTrouble_, std::min<Real>(kRescueStep, circuit_.maxStep));
    }
    job_.progress.Report([&] { return fmt::sprintf("Def Con %d", circuit_.stepRescueCount); });
    circuit_.options.gmin *= 2;
    smallestStepsInARow_ = 0;
    leaping_ = true;
    foldJumpTried_ = false;
    // Where the equations have no solution at any step within a window, as where a loop with no
    // delay must switch back as soon as it has switched, a leap into the window fails as every
    // step there does. So each rescue that follows one whose leap no point has passed leaps twice
    // as far, up to the step before the trouble, and crosses such a window within a few.
    const bool leapFailed = circuit_.stepRescueCount > 1 && acceptedTime_ < leapEnd_;
    leap_ =
        leapFailed ? std::min(2 * leap_, std::max(stepBeforeTrouble_, kRescueStep)) : kRescueStep;
    leapEnd_ = acceptedTime_ + leap_;
    Restart(leap_);
    return false;
}

/// Newton's iteration has failed again and again since a try failed whose end no point has passed
/// since; true once for each such end. Where the solution of the circuit's algebraic part folds, as
/// where a regenerative loop's gain passes one and the circuit switches over, the points creep up
/// to the fold, each try past it fails, and where the equations' rounding hides how close they are,
/// the points only wander about it.
bool TimeStepper::CreepsTowardsFold() {
    if (failedEnd_ == 0) failedEnd_ = circuit_.time;
    return ++failuresBeforeFailedEnd_ == kFailuresBeforeFold;
}

/// Solves a long step, then ever shorter ones, each from the solution of the one before, until
/// the truncation errors allow one, or the shortest: the solution so stays on the branch beyond
/// the fold, which a short step alone cannot find from this side. Where nothing holds charge,
/// truncation allows the long step at once, and the straight line that the waveform draws over it
/// would place the edge anywhere within it; so the steps go on shortening until one lies as close
/// to the fold as a point before a source's jump. Not where the first step already lies within
/// that share of the longest step that the run resolves; nor in a run where the trapezoidal rule
/// has rung or a growing mode has set a floor: there the long step under backward Euler is what
/// damps a fast mode, and a short one, with the short steps after it, falls back into its band.
/// Where a shorter try fails, the last length that truncation allowed is solved again from its own
/// solution. A shorter try sets out from the solution beyond the fold with the states that its
/// devices kept there, whose last voltages limit the first iterate: the accepted point's, from the
/// branch before the fold, would drag it back towards the fold. True when one stands.
bool TimeStepper::JumpOverFold() {
    const Real firstStep = std::max(stepBeforeTrouble_, kRescueStep);
    const bool resolves =
        firstStep > kJumpResolution * ResolvedScale() && ringStep_ == 0 && growthFloor_ == 0;
    Restart(firstStep);
    std::optional<Real> allowed;
    std::vector<Real> allowedSolution, allowedStates;
    for (Init init = Init::Predict;; init = Init::Float) {
        PlaceStep();
        if (init == Init::Predict) std::ranges::copy(circuit_.state1, circuit_.state0.begin());
        if (!SolveBeyondFold(init)) break;
        const bool isSmallest = circuit_.delta <= SmallestStep();
        const Real tried = circuit_.delta;
        if (StepIsAccurate() || isSmallest) {
            if (isSmallest || !resolves || tried <= kJumpResolution * firstStep) {
                return LandBeyondFold();
            }
            allowed = tried;
            allowedSolution = circuit_.rhsOld;
            allowedStates.assign(circuit_.state0.begin(), circuit_.state0.end());
        }
        nextStep_ = kShareAfterNonconvergence * tried;
    }
    if (allowed) {
        nextStep_ = *allowed;
        PlaceStep();
        circuit_.rhsOld = allowedSolution;
        std::ranges::copy(allowedStates, circuit_.state0.begin());
        if (job_.solver.Iterate(Init::Float, circuit_.options.transientIterations) &&
            (StepIsAccurate() || circuit_.delta <= SmallestStep())) {
            return LandBeyondFold();
        }
    }
    circuit_.rhsOld = acceptedSolution_;
    return false;
}

/// The try that stands ends the creeping towards the fold: its point is reached by the jump.
bool TimeStepper::LandBeyondFold() {
    smallestStepsInARow_ = 0;
    failedEnd_ = 0;
    failuresBeforeFailedEnd_ = 0;
    jumpedOverFold_ = true;
    return true;
}

/// The long step sets out from the branch that ends at the fold, where Newton's iteration may
/// only wander about the solution that the branch has lost: the prediction, extrapolated from
/// points that the creeping left femtoseconds apart, is rounding's. Relaxation from the accepted
/// point, which ties every node to its last stride's solution, carries the nodes over the fold as
/// the circuit's own capacitances would, whichever way rounding leans, to the branch beyond;
/// Gmin stepping, which ties them to ground, is the last resort. Each stride has the iterations
/// of a step. The shorter steps set out from the branch beyond already.
bool TimeStepper::SolveBeyondFold(Init init) {
    const int iterations = circuit_.options.transientIterations;
    if (job_.solver.Iterate(init, iterations)) return true;
    if (init != Init::Predict) return false;
    const auto setOutFromAccepted = [&] {
        circuit_.rhsOld = acceptedSolution_;
        std::ranges::copy(circuit_.state1, circuit_.state0.begin());
    };
    setOutFromAccepted();
    if (SolveByRelaxation(circuit_, job_.solver, iterations)) return true;
    setOutFromAccepted();
    return SolveByGminStepping(circuit_, job_.solver, init, iterations);
}

std::string TimeStepper::StuckReason() const {
    return fmt::sprintf("Time step too small at %g s. %s", acceptedTime_,
                        holdUp_.empty() ? job_.solver.DescribeFailure() : holdUp_);
}

void TimeStepper::NoteTrouble() {
    if (std::exchange(inTrouble_, true)) return;
    troubleStart_ = acceptedTime_;
    stepBeforeTrouble_ = std::max(acceptedStep_, typicalStep_);
    CountFailuresFrom(acceptedTime_);
    WatchProgress();
}

void TimeStepper::WatchProgress() {
    if (watchedStep_ > 0) return;
    watchedStep_ = std::min(kRunShare * circuit_.finalTime, kLeapsOfProgress * kRescueStep);
    watchedFrom_ = acceptedTime_;
    attemptsWatched_ = 0;
}

void TimeStepper::CountFailuresFrom(Real time) {
    failuresInTrouble_ = 0;
    failuresCountedFrom_ = time;
}

/// A leap, and the short steps that follow it at the instant of the trouble, are no recovery; a
/// run that cannot get past that instant so comes to the last rescue. Nor is a jump over a fold,
/// whose long step is the rescue's and not the run's own: a run whose every jump is followed by a
/// new trouble only creeps. Nor is the step that the trouble had already shortened before its
/// first failure the measure of a recovery, but the steps of the points before: a run that only
/// creeps from one rescue to the next so ends too. And one step back at that scale is no recovery
/// until the run has also covered it since the last leap or jump.
void TimeStepper::NoteProgress() {
    // A run that covers the step that it had, however its step has fared, does not creep.
    runScale_ = std::max(circuit_.delta, runScale_ - circuit_.delta);
    if (circuit_.time - failuresCountedFrom_ >= std::min<Real>(stepBeforeTrouble_, kRescueStep)) {
        CountFailuresFrom(circuit_.time);
    }
    if (leaping_) watchedFrom_ = circuit_.time;
    if (watchedStep_ > 0 && circuit_.time - watchedFrom_ >= watchedStep_) watchedStep_ = 0;
    if (std::exchange(leaping_, false) || jumpedOverFold_) {
        troubleStart_ = circuit_.time;
        return;
    }
    if (!inTrouble_) {
        typicalStep_ = std::max(circuit_.delta, kTypicalStepFading * typicalStep_);
        return;
    }
    const bool stepRecovered = circuit_.delta >= kRecoveredShare * stepBeforeTrouble_;
    const bool timeMovedOn = circuit_.time - troubleStart_ >= stepBeforeTrouble_;
    if (!stepRecovered || !timeMovedOn) return;
    inTrouble_ = false;
    foldJumpTried_ = false;
    // A watch that outlasts the recovery ends, if it must, naming what held the run up.
    if (watchedStep_ == 0) holdUp_.clear();
    if (circuit_.stepRescueCount > 0) {
        circuit_.stepRescueCount = 0;
        circuit_.options.gmin = nominalGmin_;
    }
}

/// The maximum step follows the stop time alone, while sources bend at their breakpoints as often
/// as the run is asked to follow them: a converter run for many periods resolves its switching
/// period, however long the maximum step. Only spans between two bends count, once the run has
/// come through one: the span from the start is a source's delay, or its first edge.
Real TimeStepper::ResolvedScale() const {
    return longestBreakpointSpan_ > 0 ? std::min(circuit_.maxStep, longestBreakpointSpan_)
                                      : circuit_.maxStep;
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
