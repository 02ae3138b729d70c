#include "engine/devices/semiconductor/shared/limiters.h"

#include <algorithm>
#include <cmath>

namespace vorna::VORNA_SOLVER {

Real CompressJunctionStep(Real proposed, Real old, Real vt, Real vcrit, bool& limited) {
    const Real knee = 0.6 * vcrit;
    const Real freeStep = 5 * vt;
    const auto compressed = [&](Real step) {
        limited = true;
        return freeStep + vt * std::log1p((step - freeStep) / vt);
    };

    if (proposed > knee && proposed - old > freeStep) {
        const Real base = std::max(old, knee);
        return proposed - base > freeStep ? base + compressed(proposed - base) : proposed;
    }
    return old - compressed(old - proposed);
}

}  // namespace vorna::VORNA_SOLVER
