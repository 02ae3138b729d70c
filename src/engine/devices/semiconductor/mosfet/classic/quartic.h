/// The quartic equation from which level 2 takes its saturation voltage.
#pragma once

#include <optional>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

/// x⁴ + a x³ + b x² + c x + d
struct Quartic {
    Real a, b, c, d;

    Real operator()(Real x) const { return (((x + a) * x + b) * x + c) * x + d; }

    /// By Ferrari's method, counting only candidates whose residual is within 1e-6.
    std::optional<Real> SmallestPositiveRoot() const;
};

}  // namespace vorna::VORNA_SOLVER
