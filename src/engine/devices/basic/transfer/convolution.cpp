/*
 * Predicts the output of a linear system from its past input, as a gain and an offset for the
 * input still to be found. The constructor integrates the impulse response twice, so that a
 * straight piece of input costs look-ups instead of an integral. Accept keeps the input as corners
 * plus one run that is still nearly straight, and At sums what these pieces give. At reads the
 * run's last point, so Accept has to come first.
 */
#include "engine/devices/basic/transfer/convolution.h"

#include <algorithm>

namespace vorna::VORNA_SOLVER {

Convolution::Convolution(const std::vector<Table::Point>& impulse, Real dcGain, int cache)
    : knots_{{0, impulse.front().y, 0, 0, 0}}, dcGain_(dcGain), caches_(cache > 0) {
    Real shortest = kInfinity;
    for (const auto& [lag, value] : std::span(impulse).subspan(1)) {
        Knot& last = knots_.back();
        shortest = std::min(shortest, lag - last.lag);
        // The slope must be set before the next knot is built, because StepResponse and
        // RampResponse integrate over this interval. The lags have to ascend strictly, or this
        // divides by 0.
        last.slope = (value - last.impulse) / (lag - last.lag);
        knots_.push_back({lag, value, 0, StepResponse(lag), RampResponse(lag)});
    }
    longestStep_ = shortest * std::max(cache, 1);
}

const Convolution::Knot& Convolution::KnotBefore(Real lag) const {
    // The search leaves out the first knot, so that [-1] exists even for a lag below 0.
    return std::ranges::upper_bound(knots_.begin() + 1, knots_.end(), lag, {}, &Knot::lag)[-1];
}

Real Convolution::StepResponse(Real lag) const {
    const Knot& knot = KnotBefore(lag);
    const Real t = lag - knot.lag;
    return knot.step + t * (knot.impulse + t * knot.slope / 2);
}

Real Convolution::RampResponse(Real lag) const {
    const Knot& knot = KnotBefore(lag);
    const Real t = lag - knot.lag;
    return knot.ramp + t * (knot.step + t * (knot.impulse / 2 + t * knot.slope / 6));
}

Real Convolution::MeanStepResponse(Real fromLag, Real toLag) const {
    // Over a very short piece the difference of the ramp responses would be rounding alone.
    if (toLag - fromLag <= 1e-6 * toLag) return StepResponse((fromLag + toLag) / 2);
    return (RampResponse(toLag) - RampResponse(fromLag)) / (toLag - fromLag);
}

Real Convolution::PieceAt(Real time, Sample from, Sample to) const {
    return (to.y - from.y) * MeanStepResponse(time - to.x, time - from.x);
}

/// The output if the input stayed at its last accepted value.
Real Convolution::ConvolveHistory(Real time) const {
    // Corners already dropped lie beyond the response's reach, so their whole rise counts with the
    // final step response.
    Real sum = dcGain_ * initialInput_ + knots_.back().step * (corners_.front().y - initialInput_);
    for (size_t k = 1; k < corners_.size(); ++k) sum += PieceAt(time, corners_[k - 1], corners_[k]);
    return sum + PieceAt(time, run_.front(), run_.back());
}

Real Convolution::CachedHistory(Real time) {
    // A corner newer than the cached point would bend the single straight piece added below, so
    // the cache is then refilled.
    if (!cache_ || time < cache_->start.x || time > cache_->end.x ||
        corners_.back().x > cache_->newest.x) {
        const Real end = time + longestStep_;
        cache_ = {run_.back(), {time, ConvolveHistory(time)}, {end, ConvolveHistory(end)}};
    }
    return std::lerp(cache_->start.y, cache_->end.y, (time - cache_->start.x) / longestStep_) +
           PieceAt(time, cache_->newest, run_.back());
}

LinearResponse Convolution::At(Real time) {
    const Sample last = run_.back();
    const Real gain = MeanStepResponse(0, time - last.x);
    // With a gain of 0.2, a last input of 3 and a history of 5 the offset is 4.4, and an unchanged
    // input gives 5 again.
    return {gain, (caches_ ? CachedHistory(time) : ConvolveHistory(time)) - gain * last.y};
}

bool Convolution::IsRunStraight(const TaskOptions& options) const {
    const Sample first = run_.front();
    const Real slope = (run_.back().y - first.y) / (run_.back().x - first.x);
    return std::ranges::all_of(run_, [&](Sample point) {
        const Real chord = first.y + slope * (point.x - first.x);
        return std::abs(point.y - chord) <=
               options.vntol + options.reltol * std::max(std::abs(point.y), std::abs(chord));
    });
}

void Convolution::Accept(Real time, Real input, const TaskOptions& options) {
    constexpr size_t kLongestRun = 100;
    run_.push_back({time, input});
    if (corners_.empty()) {
        initialInput_ = input;
        corners_.push_back(run_.front());
    }
    if (run_.size() > kLongestRun || (run_.size() > 2 && !IsRunStraight(options))) {
        // The last point but one becomes the corner, so that the back of corners_ is again the
        // front of run_.
        run_.erase(run_.begin(), run_.end() - 2);
        corners_.push_back(run_.front());
    }
    while (corners_.size() > 1 && time - corners_[1].x > knots_.back().lag) corners_.pop_front();
}

}  // namespace vorna::VORNA_SOLVER
