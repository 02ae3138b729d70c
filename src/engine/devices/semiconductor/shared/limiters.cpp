#include "engine/devices/semiconductor/shared/limiters.h"

#include <algorithm>
#include <cmath>

namespace vorna::VORNA_SOLVER {
namespace {

/// Clamps a voltage, and notes it when that changes anything.
Real Confine(Real voltage, Real lowest, Real highest, bool& limited) {
    if (voltage < lowest || voltage > highest) limited = true;
    return std::clamp(voltage, lowest, highest);
}

}  // namespace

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
    return Confine(proposed, old - kLargestStep, old + kLargestStep, limited);
}

Real LimitVds(Real proposed, Real old, bool& limited) {
    if (old >= 3.5) return Confine(proposed, 2, 3 * old + 2, limited);
    return Confine(proposed, proposed > old ? old : -0.5, 4, limited);
}

Real LimitFetGate(Real proposed, Real old, Real vto, bool& limited) {
    const Real outwardStep = 2 * std::abs(old - vto) + 2;
    const Real inwardStep = outwardStep / 2 + 2;
    const Real fullyOn = vto + 3.5;
    const Real barelyOn = vto + 0.5;

    if (old >= fullyOn) {
        const Real lowest = proposed >= fullyOn ? old - inwardStep : vto + 2;
        return Confine(proposed, lowest, old + outwardStep, limited);
    }
    if (old >= vto) return Confine(proposed, vto - 0.5, vto + 4, limited);
    const Real highest = proposed <= barelyOn ? old + inwardStep : barelyOn;
    return Confine(proposed, old - outwardStep, highest, limited);
}

}  // namespace vorna::VORNA_SOLVER
