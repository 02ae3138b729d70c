/// What follows from the doping of the channel: its potentials and lengths, and the body effect.
#pragma once

#include "engine/core/real.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Of silicon, per cm³.
Real IntrinsicDensity(Real temperature);

/// At zero body bias and the model's nominal temperature.
struct ChannelDoping {
    ChannelDoping() = default;
    /// `density` is per cm³.
    ChannelDoping(Real density, Real nominalTemperature);

    Real phi = 0;  ///< the surface potential in strong inversion
    Real sqrtPhi = 0;
    Real depletionWidth = 0;
    Real depletionCapacitance = 0;  ///< per area
    Real builtInPotential = 0;      ///< of the source and drain junctions
    Real debyeLength = 0;           ///< a third of it, as the charge-thickness model takes it
};

/// The body-effect coefficient gamma of a uniform doping, and the other way round.
Real BodyFactorOf(Real density, Real cox);
Real DensityOf(Real bodyFactor, Real cox);

/// A doping that steps from one density near the surface to another below it.
struct DopingProfile {
    Real gamma1 = 0;  ///< near the surface
    Real gamma2 = 0;  ///< in the bulk
    Real vbx = 0;     ///< the (negative) body bias at which depletion reaches the step
    Real vbm = 0;     ///< the most negative body bias
};

/// The threshold rises with k1 sqrt(phi - vbs) - k2 vbs.
struct BodyCoefficients {
    Real k1 = 0;
    Real k2 = 0;
};

BodyCoefficients FitBodyCoefficients(const DopingProfile& profile, Real phi);

/// The body bias at which the effective one levels off, before the threshold would fall again.
Real LowestBodyBias(const BodyCoefficients& body, Real phi, Real vbm);

}  // namespace vorna::VORNA_SOLVER::bsim
