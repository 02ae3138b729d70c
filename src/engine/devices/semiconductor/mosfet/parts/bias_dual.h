/// Quantities of a MOSFET's channel that carry their slopes by the three voltages of its bias.
#pragma once

#include "engine/core/device/nonlinear_stamp.h"
#include "engine/devices/semiconductor/mosfet/parts/bias.h"

namespace vorna::VORNA_SOLVER {

/// The order of the partials in a function of the bias.
enum BiasVariable { kByVgs, kByVds, kByVbs, kBiasVariableCount };

using BiasDual = RealDual<kBiasVariableCount>;

inline std::array<BiasDual, kBiasVariableCount> VariablesOf(const MosBias& bias) {
    return BiasDual::Variables({bias.vgs, bias.vds, bias.vbs});
}

/// sqrt(phi - vbs), continued under forward bias by a hyperbola, which stays positive.
template <class T>
T DepletionRoot(const T& vbs, Real phi) {
    return vbs <= 0 ? sqrt(phi - vbs) : std::sqrt(phi) / (1 + vbs / (2 * phi));
}

}  // namespace vorna::VORNA_SOLVER
