#include "engine/devices/semiconductor/shared/limiters.h"

#include <algorithm>
#include <cmath>

namespace vorna::VORNA_SOLVER {

Real LimitJunction(Real proposed, Real old, Real vt, Real vcrit, bool& limited) {
    constexpr Real kLargestStep = 500;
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
    if (old > vcrit && old - proposed > freeStep) return old - compressed(old - proposed);
    return ConfineVoltage(proposed, old - kLargestStep, old + kLargestStep, limited);
}

}  // namespace vorna::VORNA_SOLVER
