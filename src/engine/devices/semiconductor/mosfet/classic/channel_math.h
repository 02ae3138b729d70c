/// What the channel equations of the classic levels share.
#pragma once

#include "engine/devices/semiconductor/mosfet/classic/preparation.h"

namespace vorna::VORNA_SOLVER {

/// The order of the partials in a function of the bias.
enum BiasVariable { kByVgs, kByVds, kByVbs, kBiasVariableCount };

using BiasDual = RealDual<kBiasVariableCount>;

inline std::array<BiasDual, kBiasVariableCount> VariablesOf(const MosBias& bias) {
    return BiasDual::Variables({bias.vgs, bias.vds, bias.vbs});
}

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

/// sqrt(phi - vbs), continued under forward bias by a hyperbola, which stays positive.
template <class T>
T DepletionRoot(const T& vbs, Real phi) {
    return vbs <= 0 ? sqrt(phi - vbs) : std::sqrt(phi) / (1 + vbs / (2 * phi));
}

/// The capacitance of the fast surface states, whose density is `nfs` per cm² and volt, per area.
inline Real SurfaceStateCapacitance(Real nfs) {
    return kElectronCharge * nfs / kSquareCentimetre;
}

}  // namespace vorna::VORNA_SOLVER
