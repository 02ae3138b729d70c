/// Applies a `PoleFit` to a waveform by recursive convolution: one state per pole stands for all
/// the past. The input is taken as straight over each step, and integrated exactly.
#pragma once

#include <vector>

#include "engine/devices/basic/lines/line_fit.h"

namespace vorna::VORNA_SOLVER {

class PoleFilter {
public:
    PoleFilter() = default;

    /// Starts in the steady state of a constant input.
    PoleFilter(const PoleFit& fit, Real input);

    /// Readies a step; until `Accept`, another may be tried in its place.
    void Prepare(Real step);

    /// The output at the end of the step is Gain() times the input there, plus Memory().
    Real Gain() const { return gain_; }
    Real Memory() const { return memory_; }
    Real Output(Real input) const { return gain_ * input + memory_; }

    void Accept(Real input);

private:
    struct Section {
        PoleFit::Term term;
        Complex state;
        Complex carried{};  ///< the next state, if the next input is 0
        Complex gain{};
    };

    std::vector<Section> sections_;
    Real constant_ = 0;
    Real input_ = 0;
    Real gain_ = 0;
    Real memory_ = 0;
};

}  // namespace vorna::VORNA_SOLVER
