/// Meyer's gate capacitances of a MOSFET.
#pragma once

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

struct GateCapacitances {
    Real gs = 0;
    Real gd = 0;
    Real gb = 0;
};

/// Half of each capacitance, so that the values of two time points add up to their mean. The
/// voltages are in n-channel form with vgs >= vgd; `cox` is the whole oxide capacitance.
inline GateCapacitances MeyerCapacitances(Real vgs, Real vgd, Real von, Real vdsat, Real phi,
                                          Real cox) {
    constexpr Real kThird = Real{1} / 3;
    const Real overdrive = vgs - von;
    if (overdrive <= -phi) return {.gb = cox / 2};
    if (overdrive <= 0) {
        const Real gb = -overdrive * cox / (2 * phi);
        if (overdrive <= -phi / 2) return {.gb = gb};
        return {.gs = overdrive * cox / (1.5 * phi) + kThird * cox, .gb = gb};
    }
    const Real vds = vgs - vgd;
    if (vdsat <= vds) return {.gs = kThird * cox};
    const Real sourceShare = vdsat / (2 * vdsat - vds);
    const Real drainShare = 1 - sourceShare;
    return {.gs = kThird * cox * (1 - drainShare * drainShare),
            .gd = kThird * cox * (1 - sourceShare * sourceShare)};
}

}  // namespace vorna::VORNA_SOLVER
