/// Limits on how far one Newton iteration may move a semiconductor's voltages. Each takes the
/// proposed and the previous value, and sets `limited` if it cuts the step; none ever clears it.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

// The two limits of a field-effect transistor are here, to be inlined: every load of every
// instance calls them, and they seldom do more than compare.

/// Clamps a voltage, and notes it when that changes anything.
inline Real ConfineVoltage(Real voltage, Real lowest, Real highest, bool& limited) {
    if (voltage < lowest || voltage > highest) limited = true;
    return std::clamp(voltage, lowest, highest);
}

/// The steps of `LimitJunction` that compress: seldom taken, so kept out of line.
Real CompressJunctionStep(Real proposed, Real old, Real vt, Real vcrit, bool& limited);

/// Compresses large steps of a conducting pn junction logarithmically. `vt` includes the emission
/// coefficient.
inline Real LimitJunction(Real proposed, Real old, Real vt, Real vcrit, bool& limited) {
    constexpr Real kLargestStep = 500;
    const Real freeStep = 5 * vt;
    if ((proposed > 0.6 * vcrit && proposed - old > freeStep) ||
        (old > vcrit && old - proposed > freeStep)) {
        return CompressJunctionStep(proposed, old, vt, vcrit, limited);
    }
    return ConfineVoltage(proposed, old - kLargestStep, old + kLargestStep, limited);
}

/// The drain-source voltage of a field-effect transistor.
inline Real LimitVds(Real proposed, Real old, bool& limited) {
    if (old >= 3.5) return ConfineVoltage(proposed, 2, 3 * old + 2, limited);
    return ConfineVoltage(proposed, proposed > old ? old : -0.5, 4, limited);
}

/// The gate voltage of a field-effect transistor, which must not leap across the threshold `vto`.
inline Real LimitFetGate(Real proposed, Real old, Real vto, bool& limited) {
    const Real outwardStep = 2 * std::abs(old - vto) + 2;
    const Real inwardStep = outwardStep / 2 + 2;
    const Real fullyOn = vto + 3.5;
    const Real barelyOn = vto + 0.5;

    if (old >= fullyOn) {
        const Real lowest = proposed >= fullyOn ? old - inwardStep : vto + 2;
        return ConfineVoltage(proposed, lowest, old + outwardStep, limited);
    }
    if (old >= vto) return ConfineVoltage(proposed, vto - 0.5, vto + 4, limited);
    const Real highest = proposed <= barelyOn ? old + inwardStep : barelyOn;
    return ConfineVoltage(proposed, old - outwardStep, highest, limited);
}

}  // namespace vorna::VORNA_SOLVER
