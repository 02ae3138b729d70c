/// Spots the trapezoidal rule's ringing: a solution that bends the other way at every time point.
/// An oscillation that the steps resolve bends one way for half a period, so it is left alone.
#pragma once

#include <span>
#include <vector>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

class RingingDetector {
public:
    RingingDetector(std::span<const Real> absoluteTolerances, Real reltol)
        : absoluteTolerances_(absoluteTolerances),
          reltol_(reltol),
          tracks_(absoluteTolerances.size()) {}

    /// Takes the solutions at the two ends of an accepted step; true when an unknown rings.
    bool Observe(std::span<const Real> before, std::span<const Real> after, Real step);
    /// Forgets the past, after a corner or once the ringing has been damped.
    void Reset() { pointsSeen_ = 0; }

private:
    struct Track {
        Real slope = 0;
        Real bend = 0;  ///< the change of slope
        Real bendBefore = 0;
    };

    std::span<const Real> absoluteTolerances_;
    Real reltol_;
    std::vector<Track> tracks_;
    int pointsSeen_ = 0;
};

}  // namespace vorna::VORNA_SOLVER
