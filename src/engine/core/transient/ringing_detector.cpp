/*
 * Compares the slope of each unknown over successive steps and records those whose last three
 * bends alternate in sign by more than the tolerance, for a later check against rounding noise.
 */
#include "engine/core/transient/ringing_detector.h"

#include <algorithm>
#include <cmath>

namespace vorna::VORNA_SOLVER {

bool RingingDetector::Observe(std::span<const Real> before, std::span<const Real> after,
                              Real step) {
    // The first slope after a reset has no valid predecessor, so three true bends take four steps.
    constexpr int kPointsForThreeBends = 4;
    const Real rate = 1 / step;
    Swing* swings = swings_.data();
    size_t count = 0;
    for (size_t i = 1; i < tracks_.size(); ++i) {
        Track& track = tracks_[i];
        const Real slope = (after[i] - before[i]) * rate;
        const Real bend = slope - track.slope;
        if (bend * track.bend < 0 && bend * track.bendBefore > 0) {
            // The smaller of the last two bends, times the step, gives the swing in the unknown's
            // own units.
            const Real swing = std::min(std::abs(bend), std::abs(track.bend)) * step;
            const Real excess = swing - reltol_ * std::abs(after[i]) - absoluteTolerances_[i];
            if (excess > 0) swings[count++] = {i, excess};
        }
        track = {slope, bend, track.bend};
    }
    swingCount_ = count;
    pointsSeen_ = std::min(pointsSeen_ + 1, kPointsForThreeBends);
    return count > 0 && pointsSeen_ == kPointsForThreeBends;
}

bool RingingDetector::RingsAbove(std::span<const Real> noise) const {
    return std::ranges::any_of(std::span(swings_).first(swingCount_), [&](const Swing& swing) {
        return swing.excess > noise[swing.unknown];
    });
}

}  // namespace vorna::VORNA_SOLVER
