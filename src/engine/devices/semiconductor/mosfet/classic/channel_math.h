/// What the channel equations of the classic levels share.
#pragma once

#include "engine/devices/semiconductor/mosfet/classic/preparation.h"
#include "engine/devices/semiconductor/mosfet/parts/bias_dual.h"

namespace vorna::VORNA_SOLVER {

/// For a model whose small-signal equations neglect how `x` depends on one variable.
template <size_t N>
RealDual<N> Neglecting(BiasVariable variable, RealDual<N> x) {
    x.partials[variable] = 0;
    return x;
}

template <size_t N>
ChannelPoint PointOf(const RealDual<N>& current, Real von, Real vdsat) {
    return {.current = current.value,
            .gm = current.partials[kByVgs],
            .gds = current.partials[kByVds],
            .gmbs = current.partials[kByVbs],
            .von = von,
            .vdsat = vdsat};
}

/// sqrt(phi - vbs), continued under forward bias by its tangent, down to zero.
template <class T>
T DepletionRootToZero(const T& vbs, Real phi) {
    using std::max, std::sqrt;
    if (vbs <= 0) return sqrt(phi - vbs);
    const Real root = std::sqrt(phi);
    return max(root - vbs / (2 * root), T(0));
}

/// The capacitance of the fast surface states, whose density is `nfs` per cm² and volt, per area.
inline Real SurfaceStateCapacitance(Real nfs) {
    return kElectronCharge * nfs / kSquareCentimetre;
}

}  // namespace vorna::VORNA_SOLVER
