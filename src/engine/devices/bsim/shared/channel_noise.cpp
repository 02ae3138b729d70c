/*
 * Computes densities of flicker noise from a channel's operating point, either by a plain power
 * law or from oxide traps. The trap model has separate results for strong and weak inversion,
 * which `BlendFlickerNoise` can join. All of them divide by a power of the frequency, which must
 * be positive.
 */
#include "engine/devices/bsim/shared/channel_noise.h"

#include <algorithm>

#include "engine/core/constants.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

// An argument of zero or below gives log(1e-300), about -691, instead of an infinity or NaN.
Real FlooredLog(Real x) {
    return std::log(std::max<Real>(x, 1e-300));
}

// An `em` of zero or less switches this region off. The length is zero where the field just equals
// `esat`.
Real PinchedOffLength(const NoisyChannel& channel, Real em) {
    if (em <= 0) return 0;
    const Real field = (channel.vds - channel.vdseff) / channel.litl + em;
    return channel.litl * FlooredLog(field / channel.esat);
}

}  // namespace

Real SimpleFlickerNoise(const NoisyChannel& channel, Real kf, Real af, Real ef, Real frequency) {
    const Real length = channel.size.length;
    return kf * std::pow(std::abs(channel.current), af) /
           (std::pow(frequency, ef) * channel.cox * length * length);
}

Real OxideTraps::StrongInversionNoise(const NoisyChannel& channel, Real frequency) const {
    const Real current = std::abs(channel.current);
    // The densities of carriers at the source and at the drain end.
    const Real n0 = channel.cox * channel.vgsteff / kElectronCharge;
    // At `vdseff` = 0 both ends carry the same density, and the differences below vanish.
    const Real nl = n0 * (1 - channel.chargeLossPerVolt * channel.vdseff);

    // This is the integral of noia / (n + nstar) + noib + noic n over the density n, from `nl` at
    // the drain to `n0` at the source.
    const Real trapsAlongChannel = noia * FlooredLog((n0 + nstar) / (nl + nstar)) +
                                   noib * (n0 - nl) + noic * (n0 * n0 - nl * nl) / 2;
    const Real inverted = kElectronCharge * kElectronCharge * current * channel.mobility /
                          (channel.abulk * channel.cox) * trapsAlongChannel;

    // The pinched-off part sees only the density at the drain end, so it takes no integral.
    const Real trapsAtDrain = (noia + noib * nl + noic * nl * nl) / ((nl + nstar) * (nl + nstar));
    const Real pinchedOff =
        current * current / channel.size.width * PinchedOffLength(channel, em) * trapsAtDrain;

    const Real length = channel.size.length;
    return energyTimesDepth * (inverted + pinchedOff) / (std::pow(frequency, ef) * length * length);
}

Real OxideTraps::WeakInversionNoise(const NoisyChannel& channel, Real frequency) const {
    return energyTimesDepth * noia * channel.current * channel.current /
           (std::pow(frequency, ef) * channel.size.Area() * nstar * nstar);
}

}  // namespace vorna::VORNA_SOLVER::bsim
