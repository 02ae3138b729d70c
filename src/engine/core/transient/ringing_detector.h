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
          tracks_(absoluteTolerances.size()),
          swings_(absoluteTolerances.size()) {}

    /// Takes the solutions at the two ends of an accepted step; true when an unknown rings.
    bool Observe(std::span<const Real> before, std::span<const Real> after, Real step);
    /// Whether an unknown that rang at the last step swung by more than `noise` besides: by more
    /// than the rounding of the equations can make it swing.
    bool RingsAbove(std::span<const Real> noise) const;
    /// Forgets the past, after a corner or once the ringing has been damped.
    void Reset() { pointsSeen_ = 0; }

private:
    struct Track {
        Real slope = 0;
        Real bend = 0;  ///< the change of slope
        Real bendBefore = 0;
    };
    struct Swing {
        size_t unknown = 0;
        Real excess = 0;  ///< over the tolerance
    };

    std::span<const Real> absoluteTolerances_;
    Real reltol_;
    std::vector<Track> tracks_;
    std::vector<Swing>
        swings_;  ///< the first `swingCount_`: the unknowns that rang at the last step
    size_t swingCount_ = 0;
    int pointsSeen_ = 0;
};

}  // namespace vorna::VORNA_SOLVER
