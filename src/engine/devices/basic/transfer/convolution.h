/// Convolves an input with an impulse response, exactly for polylines: each straight piece of the
/// input adds its rise times the mean of the step response over the piece's lags.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/circuit/task_options.h"
#include "engine/devices/basic/table.h"

namespace vorna::VORNA_SOLVER {

/// output = gain * input + offset
struct LinearResponse {
    Real gain = 1;
    Real offset = 0;

    Real At(Real input) const { return gain * input + offset; }
};

class Convolution {
public:
    /// With a `cache` factor above 0, the older past is convolved only once in that many of the
    /// response's shortest intervals, and interpolated in between.
    Convolution(const std::vector<Table::Point>& impulse, Real dcGain, int cache);

    Real LongestStep() const { return longestStep_; }

    /// The first point accepted is taken to have held for ever.
    void Accept(Real time, Real input, const TaskOptions& options);

    /// How the output at a time after the last accepted point depends on the input then.
    LinearResponse At(Real time);

private:
    using Sample = Table::Point;

    /// A corner of the impulse response, with the responses to a unit step and a unit ramp there.
    struct Knot {
        Real lag, impulse, slope, step, ramp;
    };

    struct Cache {
        Sample newest;  ///< the last point of the input that it covers
        Sample start, end;
    };

    const Knot& KnotBefore(Real lag) const;
    Real StepResponse(Real lag) const;
    Real RampResponse(Real lag) const;
    Real MeanStepResponse(Real fromLag, Real toLag) const;
    Real PieceAt(Real time, Sample from, Sample to) const;
    Real ConvolveHistory(Real time) const;
    Real CachedHistory(Real time);
    bool IsRunStraight(const TaskOptions& options) const;

    std::vector<Knot> knots_;
    Real dcGain_;
    bool caches_;
    Real longestStep_;
    Real initialInput_ = 0;
    std::deque<Sample> corners_;  ///< of the input, as far back as the response reaches
    std::vector<Sample> run_;     ///< from the last corner to the last point, nearly straight
    std::optional<Cache> cache_;
};

}  // namespace vorna::VORNA_SOLVER
