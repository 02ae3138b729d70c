/// The model card of the convolution line, and the constants that follow from it.
#pragma once

#include "engine/core/device/device.h"
#include "engine/devices/basic/lines/lossy_line_kernels.h"

namespace vorna::VORNA_SOLVER {

struct LossyLineModel : ModelHead {
    /// Which of the constants per length are not zero.
    enum class Kind { Rlc, Rc, Lc, Rg };

    /// How a port's past is read at the delayed time. `Mixed` is quadratic unless that overshoots.
    enum class Interpolation { Linear, Quadratic, Mixed };

    Given<Real> r, l, c;
    Real g;
    Given<Real> length;
    Real slopeRelative, slopeAbsolute;
    Real compactRelative, compactAbsolute;
    Given<Interpolation> interpolation;
    bool limitStepAtCornersOnly;
    bool ignoreSafeStep;

    Kind kind;
    Real admittance;   ///< characteristic, at high frequencies
    Real attenuation;  ///< of a wave front
    Real maxSafeStep;
    RlcKernels rlc;
    RcKernels rc;
    ConvolutionWeights weights;  ///< at the present time point

    bool HasDelay() const { return kind == Kind::Rlc || kind == Kind::Lc; }

    /// Applies the defaults, refuses what can't be simulated, and derives the constants.
    void Prepare(Circuit& circuit);

    static ParamTable<LossyLineModel> Params();
};

}  // namespace vorna::VORNA_SOLVER
