// The time stepper's handling of sources that jump within a step.

#include "engine/core/transient/time_stepper.h"

#include <algorithm>

namespace vorna::VORNA_SOLVER {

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
    if ((last <= jumpResolution_ && order_ == 1) || switchIsNear || isSmallest ||
        (first <= jumpResolution_ && CrossesWhereShorterFailed())) {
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

/// Whether this try is as long as the step that found a jump at its start, after a shorter one
/// failed to cross it: it then stands, whatever it crosses besides. Where a comparator's own output
/// moves its input back, as hysteresis taken from a switching node does when the switch's diode
/// takes over, the loop has no solution for a while after the jump: every step that ends there
/// fails, however short, and the points before the jump only creep towards it. The long step ends
/// beyond that window, on the branch that the circuit switches to, and a backward-Euler step
/// crosses from the point before the jump straight to it.
bool TimeStepper::CrossesWhereShorterFailed() const {
    return jumpRetried_ && order_ == 1 && circuit_.delta >= jumpFoundStep_;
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

}  // namespace vorna::VORNA_SOLVER
