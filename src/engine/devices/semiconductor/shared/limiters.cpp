#include "engine/devices/semiconductor/shared/limiters.h"

#include <algorithm>
#include <cmath>

namespace vorna::VORNA_SOLVER {

Real CompressJunctionStep(Real proposed, Real old, Real vt, bool& limited) {
    const Real step = proposed - old;
    if (step > 0) {
        const Real base = std::max<Real>(old, 0);
        limited = true;
        return base + vt * std::log1p((proposed - base) / vt);
    }
    // The tangent at `old` carries exp(step / vt) times less current than it says at
    // old + vt * log1p(step / vt), which is where the exponential carries it. Where a voltage
    // rather than a current drives the junction that overshoots, so it goes at most 3 vt (a
    // factor of 20 in current) past the tangent's own step, which leaves a short way back up.
    // A tangent that steps back by a whole vt or more asks for no current at all, which the
    // exponential carries nowhere: it too goes 3 vt past, up to the free step. Taken as it
    // stands, that step would only divide the current by e, and a junction that little else holds,
    // as one that a switch has just cut off, would creep down one vt an iteration.
    const Real freeStep = 5 * vt;
    if (-step < vt) {
        limited = true;
        return std::max(old + vt * std::log1p(step / vt), proposed - 3 * vt);
    }
    limited = true;
    if (-step <= freeStep) return std::max(proposed - 3 * vt, old - freeStep);
    return old - freeStep - vt * std::log1p((-step - freeStep) / vt);
}

}  // namespace vorna::VORNA_SOLVER
