/// The physical constants of the BSIM models, to the digits that their model cards were fitted
/// with.
#pragma once

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER::bsim {

inline constexpr Real kSiliconPermittivity = 1.03594e-10;  ///< F/m
inline constexpr Real kOxidePermittivity = 3.453133e-11;   ///< F/m
inline constexpr Real kCharge = 1.60219e-19;               ///< C
inline constexpr Real kVoltsPerKelvin = 8.617087e-5;       ///< k / q

/// Dopings are given per cubic centimetre.
inline constexpr Real kPerCubicCentimetre = 1e6;

}  // namespace vorna::VORNA_SOLVER::bsim
