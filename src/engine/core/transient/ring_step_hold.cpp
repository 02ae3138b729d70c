#include "engine/core/transient/ring_step_hold.h"

#include <algorithm>

namespace vorna::VORNA_SOLVER {
namespace {

/// A state that turns back after a single step rings with the trapezoidal rule itself, from point
/// to point, which its steps do not resolve.
constexpr uint64_t kStepsEachWay = 2;
/// A ring's limit swings by less than this over a period: a limit that falls further below the
/// held step meets an edge, whose short steps are not to be held after it.
constexpr Real kEdgeShare = 0.5;

/// A held step grows only where the shortest limit has come to exceed it by this much: steps that
/// do not divide the period meet the ring's shortest limit at a phase that drifts from cycle to
/// cycle, and a step that followed it up and down would pump the ring once more.
constexpr Real kGrowthRoom = 1.25;

}  // namespace

Real RingStepHold::Next(Real limit, int slot, Real change) {
    if (limit < kEdgeShare * held_) Reset();
    const uint64_t now = seen_++;
    limits_[now % kWindow] = limit;
    if (slot == slot_ && change * change_ < 0) {
        std::shift_left(turnAt_.begin(), turnAt_.end(), 1);
        turnAt_.back() = now;
        turns_ = std::min(turns_ + 1, int(turnAt_.size()));
    }
    slot_ = slot;
    change_ = change;
    if (turns_ < int(turnAt_.size()) || now - turnAt_.front() >= kWindow) return Release(limit);
    for (size_t k = 1; k < turnAt_.size(); ++k) {
        if (turnAt_[k] - turnAt_[k - 1] < kStepsEachWay) return Release(limit);
    }
    Real shortest = limit;
    for (uint64_t k = turnAt_.front(); k < now; ++k) {
        shortest = std::min(shortest, limits_[k % kWindow]);
    }
    if (held_ == 0 || shortest < held_ || shortest >= kGrowthRoom * held_) held_ = shortest;
    return held_;
}

}  // namespace vorna::VORNA_SOLVER
