/// The noise of a BSIM channel, as densities of the current of one device in A²/Hz.
#pragma once

#include "engine/devices/bsim/shared/sizes.h"

namespace vorna::VORNA_SOLVER::bsim {

/// The channel at the operating point.
struct NoisyChannel {
    ChannelSize size;
    Real cox = 0;   ///< per area
    Real litl = 0;  ///< the characteristic length of the pinched-off region
    Real esat = 0;  ///< the saturation field
    Real mobility = 0;
    Real current = 0;
    Real vds = 0;
    Real vdseff = 0;
    Real vgsteff = 0;
    Real abulk = 0;
    Real chargeLossPerVolt = 0;  ///< Abulk / (Vgsteff + 2 vt)
};

/// kf |i|^af / (f^ef Cox L²)
Real SimpleFlickerNoise(const NoisyChannel& channel, Real kf, Real af, Real ef, Real frequency);

/// The unified model of flicker noise: oxide traps make both the number of carriers and their
/// mobility fluctuate.
struct OxideTraps {
    Real noia = 0;
    Real noib = 0;
    Real noic = 0;
    Real em = 0;  ///< the field at which the carriers' velocity saturates
    Real ef = 1;
    Real nstar = 0;             ///< the carrier density at which inversion turns strong, per m²
    Real energyTimesDepth = 0;  ///< kT times the tunnelling depth, in the units that noia calls for

    Real StrongInversionNoise(const NoisyChannel& channel, Real frequency) const;
    Real WeakInversionNoise(const NoisyChannel& channel, Real frequency) const;
};

/// Passes from the one density to the other, whichever is the smaller.
inline Real BlendFlickerNoise(Real strong, Real weak) {
    return strong + weak > 0 ? strong * weak / (strong + weak) : 0;
}

/// The conductance whose thermal noise is that of an inversion charge in series with `rds`.
inline Real InversionConductance(Real charge, Real mobility, Real length, Real rds) {
    const Real mobileCharge = mobility * std::abs(charge);
    return mobileCharge / (length * length + mobileCharge * rds);
}

}  // namespace vorna::VORNA_SOLVER::bsim
