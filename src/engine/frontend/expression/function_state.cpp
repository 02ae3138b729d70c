#include "engine/frontend/expression/function_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/frontend/expression/operations.h"

namespace vorna {
namespace {

/// A delay's history is thinned whenever it has gained this many points.
constexpr std::size_t kThinningInterval = 256;

/// The value moved by whole moduli into [offset, offset + modulus).
double Wrap(double value, double modulus, double offset) {
    return modulus > 0 ? value - modulus * std::floor((value - offset) / modulus) : value;
}

}  // namespace

double FunctionState::Evaluate(Operation operation, const Operands& operands,
                               const ExpressionStep& step, Slopes& slopes) {
    operation_ = operation;
    input_ = operands[0];
    slopes = {};
    if (!step.transient || !started_) Restart(operands);

    if (operation == Operation::kDelay) return Delay(operands, step, slopes);
    if (operation != Operation::kDdt) return Integrate(operands, step, slopes);
    if (!step.transient || step.delta <= 0) return 0;
    slopes[0] = 1 / step.delta;
    return (input_ - previousInput_) / step.delta;
}

void FunctionState::Restart(const Operands& operands) {
    started_ = true;
    previousInput_ = input_;
    integral_ = operands[1];
    history_.assign(1, {0, input_});
    thinnedCount_ = 0;
}

double FunctionState::Integrate(const Operands& operands, const ExpressionStep& step,
                                Slopes& slopes) {
    const bool wraps = operation_ == Operation::kIdtMod;
    if (!step.transient || (!wraps && IsTrue(operands[2]))) {
        slopes[1] = 1;
        nextIntegral_ = operands[1];
    } else {
        nextIntegral_ = integral_ + (input_ + previousInput_) * step.delta / 2;
        if (!step.predicting) slopes[0] = step.delta / 2;
    }
    if (wraps) nextIntegral_ = Wrap(nextIntegral_, operands[2], operands[3]);
    return step.transient && step.predicting ? integral_ : nextIntegral_;
}

double FunctionState::Delay(const Operands& operands, const ExpressionStep& step, Slopes& slopes) {
    maxDelay_ = operands[2];
    const double delay = maxDelay_ > 0 ? std::min(operands[1], maxDelay_) : operands[1];
    if (!step.transient || delay <= 0) {
        slopes[0] = 1;
        return input_;
    }
    const double then = step.time - delay;
    const auto later = std::ranges::upper_bound(history_, then, {}, &Sample::time);
    if (later == history_.begin()) return later->value;

    // A delay shorter than the step reaches into the step, and so depends on the present input.
    const bool withinStep = later == history_.end();
    const Sample left = *(later - 1);
    const Sample right = withinStep ? Sample{step.time, input_} : *later;
    const double span = right.time - left.time;
    if (span <= 0) return left.value;
    const double fraction = (then - left.time) / span;
    if (withinStep) slopes[0] = fraction;
    if (delay == operands[1]) slopes[1] = (left.value - right.value) / span;
    return std::lerp(left.value, right.value, fraction);
}

void FunctionState::Advance(double time, double reltol, double vntol) {
    if (!started_) return;
    previousInput_ = input_;
    integral_ = nextIntegral_;
    if (operation_ != Operation::kDelay || time <= history_.back().time) return;
    history_.push_back({time, input_});
    if (history_.size() > thinnedCount_ + kThinningInterval) {
        ThinHistory(reltol, vntol);
        TrimHistory(time);
    }
}

/// Replaces each run of new points that lies within the tolerances of a straight line by its ends.
void FunctionState::ThinHistory(double reltol, double vntol) {
    std::size_t kept = std::max<std::size_t>(thinnedCount_, 1);
    // The gradients of the lines from the last kept point that pass near every point dropped since.
    constexpr double kAny = std::numeric_limits<double>::infinity();
    double lowest = -kAny, highest = kAny;
    for (std::size_t index = kept; index + 1 < history_.size(); ++index) {
        const Sample anchor = history_[kept - 1], point = history_[index];
        const Sample next = history_[index + 1];
        const double tolerance = vntol + reltol * std::abs(point.value);
        const double rise = point.value - anchor.value, run = point.time - anchor.time;
        lowest = std::max(lowest, (rise - tolerance) / run);
        highest = std::min(highest, (rise + tolerance) / run);
        const double gradient = (next.value - anchor.value) / (next.time - anchor.time);
        if (gradient < lowest || gradient > highest) {
            history_[kept++] = point;
            lowest = -kAny;
            highest = kAny;
        }
    }
    history_[kept++] = history_.back();
    history_.resize(kept);
    thinnedCount_ = kept;
}

/// Drops what lies before the longest delay, except the point just before it.
void FunctionState::TrimHistory(double time) {
    if (maxDelay_ <= 0) return;
    const auto first = std::ranges::lower_bound(history_, time - maxDelay_, {}, &Sample::time);
    if (first != history_.begin()) history_.erase(history_.begin(), first - 1);
    thinnedCount_ = history_.size();
}

}  // namespace vorna
