// The time stepper in trouble: the jump over a fold, the rescue of too small a step, and the
// watch over a run's progress.

#include "engine/core/transient/time_stepper.h"

#include <algorithm>
#include <utility>

#include "engine/core/solver/operating_point.h"

namespace vorna::VORNA_SOLVER {
namespace {

constexpr Real kRescueStep = 1e-9;
constexpr int kMaxRescues = 50;
/// Rescues are consecutive until the step is back at this share of the one before the trouble.
constexpr Real kRecoveredShare = 0.1;
/// How fast the memory of the steps that a run has taken fades, for each point: tenfold in ten
/// points, so that the steps of a few points ago, before a corner shortened them, still count.
constexpr Real kTypicalStepFading = 0.8;
/// A watch measures progress over this share of the run's length: a run that covers that much by
/// its own steps, without a leap or a rescue, within the attempts of a watch is getting past,
/// however slowly, and one that does not would need more attempts than any run should to finish.
constexpr Real kRunShare = 1e-4;
/// Nor need it cover more than this many leaps: a long run, or one that ends on a steady state
/// long before its stop time, is getting past once its own steps carry it that far, where a run
/// carried by leaps gets a leap at most further between them.
constexpr Real kLeapsOfProgress = 1000;
/// A run whose Newton iteration fails this many times before it has passed the end of the first
/// try that failed may be creeping up to a fold: each failure cuts the step and each point lies
/// closer to it. Where it is not, the jump still ends on a step that truncation allows, or the
/// run goes on as after any failure.
constexpr int kFailuresBeforeFold = 8;

}  // namespace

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
/// the points only wander about it. A try that a device rejects for its length is no such failure:
/// its iteration converged, on a change that the device allows only over a shorter step, and a
/// comparator rejects so every try across its edge longer than its `tripdt`, however far before
/// the fold the point lies that the try sets out from.
bool TimeStepper::CreepsTowardsFold() {
    if (circuit_.stepRejected) return false;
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
/// branch before the fold, would drag it back towards the fold. A try that a device rejects for its
/// length, as a behavioural source does one longer than `tripdt` over which its output changes by
/// more than `tripdv`, has reached the branch beyond all the same, and the shorter ones set out
/// from its iterate. The long step may also reach beyond the next fold, as in a hysteretic
/// converter that switches back within it: its inductor's current has then crossed the other
/// threshold too, no branch reaches the end of the step, and Newton's iteration only circles about
/// a sliding middle where the switch half conducts. So until some length has stood, a try that
/// fails otherwise is cut and set out again from the accepted point, as long as the cut stays
/// longer than the resolution of the jump: a try that short from the accepted point converges
/// within rounding of the fold, on the branch before it, and would stand for a jump that never
/// was. Where the jump need not be resolved, the first shorter try that fails ends it; nor are the
/// tries cut within a row of rescues, whose leaps try the short steps from the accepted point
/// already. True when one stands.
bool TimeStepper::JumpOverFold() {
    const Real firstStep = std::max(stepBeforeTrouble_, kRescueStep);
    const bool resolves =
        firstStep > kJumpResolution * ResolvedScale() && ringStep_ == 0 && growthFloor_ == 0;
    Restart(firstStep);
    std::optional<Real> allowed;
    std::vector<Real> allowedSolution, allowedStates;
    bool afterRejection = false;
    bool relaxes = resolves;
    bool longest = true;
    for (Init init = Init::Predict;;) {
        PlaceStep();
        if (init == Init::Predict) std::ranges::copy(circuit_.state1, circuit_.state0.begin());
        const bool solved = SolveBeyondFold(init, relaxes, afterRejection);
        // A long step that fails from the accepted point has a fold within it.
        relaxes = relaxes || (longest && !solved);
        longest = false;
        afterRejection = false;
        const bool isSmallest = circuit_.delta <= SmallestStep();
        const Real tried = circuit_.delta;
        if (!solved && circuit_.stepRejected && !isSmallest) {
            afterRejection = true;
            init = Init::Float;
            nextStep_ = kShareAfterNonconvergence * tried;
            continue;
        }
        if (!solved) {
            circuit_.rhsOld = acceptedSolution_;
            const Real cut = kShareAfterNonconvergence * tried;
            if (allowed || cut <= kJumpResolution * firstStep || circuit_.stepRescueCount > 0 ||
                (init == Init::Float && !resolves)) {
                break;
            }
            nextStep_ = cut;
            init = Init::Predict;
            continue;
        }
        init = Init::Float;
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
/// of a step. The shorter steps set out from the branch beyond already, and so does one that a
/// device rejected for its length: a stride as long would be rejected too. Where a shorter one
/// fails from there, relaxation from that solution carries it to its own length and keeps it
/// beyond the fold: where a switch without charge turns hard on, the inductor's current moves what
/// drives it; where a gate that an ideal source drives turns off, the charge of its gate-drain
/// capacitance throws the drain onto the body diode, below ground, at first, where a longer step
/// finds it lifted onto the freewheel diode by the inductor's current. So too where the jump need
/// not be resolved, which must still shorten to a length that truncation allows, once the long
/// step has failed from the accepted point: a fold lies within it then. A long step that converges
/// from there may be what damps a fast mode, and relaxation would carry the shorter ones into its
/// band. A shorter try after a rejection is solved from the accepted point first: where the jump
/// set out short of the fold, as where tries across it failed from a point that no creeping had
/// brought up to it, the shorter tries end where a latch holds either branch, and the accepted
/// point's is the circuit's own wherever it still exists.
bool TimeStepper::SolveBeyondFold(Init init, bool relaxes, bool afterRejection) {
    const int iterations = circuit_.options.transientIterations;
    if (init != Init::Predict) {
        const std::vector<Real> beyond = circuit_.rhsOld;
        const std::vector<Real> beyondStates(circuit_.state0.begin(), circuit_.state0.end());
        if (afterRejection) {
            circuit_.rhsOld = acceptedSolution_;
            std::ranges::copy(circuit_.state1, circuit_.state0.begin());
            if (job_.solver.Iterate(init, iterations)) return true;
            if (circuit_.stepRejected) return false;
            circuit_.rhsOld = beyond;
            std::ranges::copy(beyondStates, circuit_.state0.begin());
        }
        if (!relaxes) return job_.solver.Iterate(init, iterations);
        if (job_.solver.Iterate(init, iterations)) return true;
        if (circuit_.stepRejected) return false;
        circuit_.rhsOld = beyond;
        std::ranges::copy(beyondStates, circuit_.state0.begin());
        return SolveByRelaxation(circuit_, job_.solver, iterations);
    }
    if (job_.solver.Iterate(init, iterations)) return true;
    if (circuit_.stepRejected) return false;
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
/// until the run has also covered it since the last leap or jump. A row of rescues also ends where
/// the run's own steps have covered the span of a watch since the last leap, however often it
/// jumps over folds between: a converter that switches more often than the steps before the
/// trouble were long, whose every edge is such a jump, never comes back to their scale, and the
/// leakage that one edge's rescues doubled must not pile up over the edges after it, where
/// reverse-biased junctions would carry amperes.
void TimeStepper::NoteProgress() {
    // A run that covers the step that it had, however its step has fared, does not creep.
    runScale_ = std::max(circuit_.delta, runScale_ - circuit_.delta);
    if (circuit_.time - failuresCountedFrom_ >= std::min<Real>(stepBeforeTrouble_, kRescueStep)) {
        CountFailuresFrom(circuit_.time);
    }
    if (leaping_) watchedFrom_ = circuit_.time;
    const bool watchEnds = watchedStep_ > 0 && circuit_.time - watchedFrom_ >= watchedStep_;
    if (watchEnds) watchedStep_ = 0;
    const bool gotPastRescues = watchEnds && circuit_.stepRescueCount > 0;
    if (!gotPastRescues && (std::exchange(leaping_, false) || jumpedOverFold_)) {
        troubleStart_ = circuit_.time;
        return;
    }
    if (!inTrouble_) {
        typicalStep_ = std::max(circuit_.delta, kTypicalStepFading * typicalStep_);
        return;
    }
    const bool stepRecovered = circuit_.delta >= kRecoveredShare * stepBeforeTrouble_;
    const bool timeMovedOn = circuit_.time - troubleStart_ >= stepBeforeTrouble_;
    if ((!stepRecovered || !timeMovedOn) && !gotPastRescues) return;
    inTrouble_ = false;
    foldJumpTried_ = false;
    // A watch that outlasts the recovery ends, if it must, naming what held the run up.
    if (watchedStep_ == 0) holdUp_.clear();
    if (circuit_.stepRescueCount > 0) {
        circuit_.stepRescueCount = 0;
        circuit_.options.gmin = nominalGmin_;
    }
}

}  // namespace vorna::VORNA_SOLVER
