/// The impulse responses of RLC and RC lines, turned into weights on a port's past.
///
/// A port's voltage and current are taken as straight between time points. Each piece then adds its
/// rise times the mean, over the piece, of the kernel's step response; that mean is its weight.
#pragma once

#include <span>
#include <vector>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

/// Weight i belongs to the piece that starts at time point i. The last piece of a kernel ends at
/// the present time less the line's delay, or for `self` at the present time.
struct ConvolutionWeights {
    std::vector<Real> self;     ///< of the port's own voltage
    std::vector<Real> current;  ///< of the far port's current
    std::vector<Real> voltage;  ///< of the far port's voltage
};

/// The voltage kernels of an RLC line are in units of its characteristic admittance.
struct RlcKernels {
    Real delay = 0;
    Real decayRate = 0;  ///< r / 2l

    void Weigh(std::span<const Real> times, Real now, ConvolutionWeights& weights) const;

    /// The longest step over which both transfer kernels are straight within the tolerances.
    Real SafeStep(Real relative, Real absolute) const;
};

struct RcKernels {
    Real cByR = 0;
    Real diffusionTime = 0;  ///< r c length^2

    void Weigh(std::span<const Real> times, Real now, ConvolutionWeights& weights) const;
};

/// exp(-x) I0(x) and exp(-x) I1(x) / x, which stay finite where the Bessel functions overflow.
struct ScaledBessel {
    Real i0;
    Real i1OverX;

    static ScaledBessel At(Real x);
};

}  // namespace vorna::VORNA_SOLVER
