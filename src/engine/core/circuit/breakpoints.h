/// The future instants on which a transient analysis must place a time point.
#pragma once

#include <vector>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

class Breakpoints {
public:
    /// Instants closer than `spacing` count as one; the earlier of the two is kept.
    void Insert(Real time, Real spacing);
    void DropThrough(Real time);
    /// The earliest breakpoint, or infinity.
    Real Next() const;

private:
    std::vector<Real> latestFirst_;
};

}  // namespace vorna::VORNA_SOLVER
