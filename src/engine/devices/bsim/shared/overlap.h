/// The charge where the gate overlaps the source or the drain.
#pragma once

#include "engine/devices/bsim/shared/smoothing.h"

namespace vorna::VORNA_SOLVER::bsim {

/// A fixed capacitance, and that of a lightly doped region which a negative gate depletes.
struct Overlap {
    Real fixed = 0;         ///< F
    Real lightlyDoped = 0;  ///< F, while it is not depleted
    Real ckappa = 0;        ///< V: the larger, the less it depletes
    bool smooth = true;     ///< depletion sets in gradually

    /// On the gate, at `v` above the diffusion.
    template <class T>
    [[gnu::always_inline]] T Charge(const T& v) const {
        if (lightlyDoped == 0) return fixed * v;
        const T reverse = smooth ? SmoothRamp(-v - 0.02, 0.08) : max(-v, T(0));
        const T depleted = sqrt(ckappa * (ckappa / 4 + reverse)) - ckappa / 2;
        return fixed * v + lightlyDoped * (v + reverse - depleted);
    }
};

}  // namespace vorna::VORNA_SOLVER::bsim
