/*
 * Derives the potentials, lengths and body-effect coefficients of a channel from its doping.
 * ChannelDoping builds on IntrinsicDensity at the nominal temperature. The other functions stand
 * apart, and the coefficients that FitBodyCoefficients returns can go on to LowestBodyBias.
 */
#include "engine/devices/bsim/shared/doping.h"

#include <algorithm>
#include <cmath>

#include "engine/devices/bsim/shared/constants.h"
#include "engine/devices/semiconductor/shared/temperature.h"

namespace vorna::VORNA_SOLVER::bsim {

Real IntrinsicDensity(Real temperature) {
    const Real ratio = temperature / kReferenceTemperature;
    const Real vt = kVoltsPerKelvin * temperature;
    return 1.45e10 * ratio * std::sqrt(ratio) *
           std::exp(21.5565981 - BandGap(temperature) / (2 * vt));
}

ChannelDoping::ChannelDoping(Real density, Real nominalTemperature) {
    constexpr Real kDiffusionDensity = 1e20;
    const Real vt = kVoltsPerKelvin * nominalTemperature;
    const Real ni = IntrinsicDensity(nominalTemperature);
    const Real spaceCharge = kCharge * density * kPerCubicCentimetre;
    // The density must exceed ni, or phi is not positive and the root and widths below fail. With
    // 1.7e17 over 1.45e10 and vt = 0.0259, phi is about 0.84 V.
    phi = 2 * vt * std::log(density / ni);
    sqrtPhi = std::sqrt(phi);
    depletionWidth = std::sqrt(2 * kSiliconPermittivity * phi / spaceCharge);
    depletionCapacitance = kSiliconPermittivity / depletionWidth;
    builtInPotential = vt * std::log(kDiffusionDensity * density / (ni * ni));
    debyeLength = std::sqrt(kSiliconPermittivity * vt / spaceCharge) / 3;
}

Real BodyFactorOf(Real density, Real cox) {
    return 5.753e-12 * std::sqrt(density) / cox;
}

Real DensityOf(Real bodyFactor, Real cox) {
    // The factor is 1 / 5.753e-12 squared, so this inverts BodyFactorOf; change both together.
    return 3.021e22 * (cox * bodyFactor) * (cox * bodyFactor);
}

BodyCoefficients FitBodyCoefficients(const DopingProfile& profile, Real phi) {
    const auto [gamma1, gamma2, vbx, vbm] = profile;
    const Real k2 = (gamma1 - gamma2) * (std::sqrt(phi - vbx) - std::sqrt(phi)) /
                    (2 * (std::sqrt(phi * (phi - vbm)) - phi) + vbm);
    // Makes the threshold's slope against sqrt(phi - vbs), k1 + 2 k2 sqrt(phi - vbm), equal gamma2
    // at vbm. Equal gammas give k2 = 0 and k1 = gamma2.
    return {.k1 = gamma2 - 2 * k2 * std::sqrt(phi - vbm), .k2 = k2};
}

Real LowestBodyBias(const BodyCoefficients& body, Real phi, Real vbm) {
    constexpr Real kLowest = -30;
    constexpr Real kHighest = -3;
    if (body.k2 >= 0) return std::min(kLowest, vbm);
    // The slope k1 + 2 k2 sqrt(phi - vbs) vanishes here; the sign is lost in squaring. For k1 =
    // 0.5, k2 = -0.1 and phi = 0.8 the root is -2.5, the peak -5.45 V and the clamped value -4.905
    // V.
    const Real rootAtPeak = body.k1 / (2 * body.k2);
    return std::min(std::clamp<Real>(0.9 * (phi - rootAtPeak * rootAtPeak), kLowest, kHighest),
                    vbm);
}

}  // namespace vorna::VORNA_SOLVER::bsim
