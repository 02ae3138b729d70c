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

/// The steps of `LimitJunction` that it changes: seldom taken, so kept out of line.
Real CompressJunctionStep(Real proposed, Real old, Real vt, bool& limited);

/// Keeps a pn junction's current from leaping by more than its linearisation asks for. `vt`
/// includes the emission coefficient.
///
/// A forward step past `vcrit` lets the current grow only as far as the tangent at the old
/// voltage said it would (from zero bias, for a junction that was off), which the exponential
/// reaches on a logarithm of the step. A conducting junction above `vcrit` that is pulled back by
/// more than half a `vt` goes down its exponential towards the current that its tangent asked
/// for, or, where that is none, 3 `vt` past the tangent's step, up to 5 `vt`; its tangent alone
/// would bring it down by about one `vt` an iteration. So does a
/// forward-biased one below `vcrit` whose tangent steps back by more than 0.9 `vt` but less than
/// one: that tangent asks for less than a tenth of the junction's current, as where little but the
/// junction holds a node that an iterate threw far. One that a voltage drives, through a series
/// resistance or a capacitor, is stepped back by any share of a `vt`, and there its tangent lands
/// nearer than its exponential. Very long steps back are compressed above `vcrit`, and any other
/// step is clamped to 500 V.
inline Real LimitJunction(Real proposed, Real old, Real vt, Real vcrit, bool& limited) {
    constexpr Real kLargestStep = 500;
    const Real back = old - proposed;
    if (std::abs(back) <= vt / 2) return proposed;  // as in most iterations
    if ((proposed > vcrit && proposed - old > 2 * vt) ||
        (old > vcrit ? back > vt / 2 : (old > 0 && back > 0.9 * vt && back < vt))) {
        return CompressJunctionStep(proposed, old, vt, limited);
    }
    return ConfineVoltage(proposed, old - kLargestStep, old + kLargestStep, limited);
}

/// The drain-source voltage of a field-effect transistor. A step from forward bias stops where
/// drain and source swap: past the swap, a channel near its threshold carries a current that grows
/// as the square of the voltage, so that Newton's iteration from there would only halve its way
/// back to a drain that settles within the overdrive of the source, as where nothing but the
/// channel holds a drain that the last solve threw far. A step that only the rounding takes past
/// the swap stops there too, but is not counted as limited: where drain and source are one node,
/// their voltage is rounding whose sign changes from one iteration to the next, and a limit
/// counted each time would never let the iteration settle.
inline Real LimitVds(Real proposed, Real old, bool& limited) {
    constexpr Real kRounding = 1e-9;
    if (old >= 3.5) return ConfineVoltage(proposed, 2, 3 * old + 2, limited);
    const Real lowest = old > 0 ? 0 : -0.5;
    if (proposed < lowest && proposed >= -kRounding) return 0;
    return ConfineVoltage(proposed, proposed > old ? old : lowest, 4, limited);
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
