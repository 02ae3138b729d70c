/// The smooth current limit of ideal diodes and current-limit switches.
#pragma once

#include <cmath>

#include "engine/core/device/nonlinear_stamp.h"

namespace vorna::VORNA_SOLVER {

/// limit tanh(x). Far into the limit its slope stays above zero, where 1 - tanh² would round to it.
template <size_t N>
RealDual<N> SoftLimit(const RealDual<N>& x, Real limit) {
    const Real sech = 1 / std::cosh(x.value);
    return x.Chain(limit * std::tanh(x.value), limit * sech * sech);
}

}  // namespace vorna::VORNA_SOLVER
