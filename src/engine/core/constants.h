/// Physical and numerical constants that the core and the device models share.
#pragma once

#include <limits>
#include <numbers>

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER {

inline constexpr Real kInfinity = std::numeric_limits<Real>::infinity();
inline constexpr Real kPi = std::numbers::pi_v<Real>;
inline constexpr Real kTwoPi = 2 * kPi;

inline constexpr Real kBoltzmann = 1.3806503e-23;                    ///< J/K
inline constexpr Real kElectronCharge = 1.602176462e-19;             ///< C
inline constexpr Real kBoltzmannOverCharge = 8.617342301212761e-05;  ///< V/K
inline constexpr Real kZeroCelsius = 273.15;                         ///< K
inline constexpr Real kReferenceTemperature = 300.15;                ///< K

/// The time over which the sources of a `.tran ... startup` rise from zero.
inline constexpr Real kStartupRampTime = 20e-6;

}  // namespace vorna::VORNA_SOLVER
