#include "engine/core/transient/ringing_detector.h"

#include <algorithm>
#include <cmath>

namespace vorna::VORNA_SOLVER {

bool RingingDetector::Observe(std::span<const Real> before, std::span<const Real> after,
                              Real step) {
    constexpr int kPointsForThreeBends = 4;
    const Real rate = 1 / step;
    bool rings = false;
    for (size_t i = 1; i < tracks_.size(); ++i) {
        Track& track = tracks_[i];
        const Real slope = (after[i] - before[i]) * rate;
        const Real bend = slope - track.slope;
        if (bend * track.bend < 0 && bend * track.bendBefore > 0) {
            const Real swing = std::min(std::abs(bend), std::abs(track.bend)) * step;
            rings |= swing > reltol_ * std::abs(after[i]) + absoluteTolerances_[i];
        }
        track = {slope, bend, track.bend};
    }
    pointsSeen_ = std::min(pointsSeen_ + 1, kPointsForThreeBends);
    return rings && pointsSeen_ == kPointsForThreeBends;
}

}  // namespace vorna::VORNA_SOLVER
