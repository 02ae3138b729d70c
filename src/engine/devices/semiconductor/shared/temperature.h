/// How silicon's potentials, junction capacitances and saturation currents follow temperature.
#pragma once

#include "engine/core/constants.h"

namespace vorna::VORNA_SOLVER {

/// Of silicon, in eV.
Real BandGap(Real temperature);

/// A built-in potential at `temperature` is this plus its value at the reference temperature,
/// scaled in proportion to temperature.
Real PotentialShift(Real temperature);

/// Carries a model's values from its nominal temperature to that of an instance.
struct TemperatureScaling {
    TemperatureScaling(Real nominal, Real actual);

    Real nominal;       ///< K
    Real actual;        ///< K
    Real rise;          ///< actual - nominal
    Real ratio;         ///< actual / nominal
    Real vt;            ///< the thermal voltage at `actual`
    Real nominalShift;  ///< `PotentialShift` at `nominal`
    Real actualShift;   ///< `PotentialShift` at `actual`

    /// A junction or surface potential.
    Real Potential(Real nominalPotential) const;
    /// What multiplies the zero-bias capacitance of a junction.
    Real CapacitanceFactor(Real nominalPotential, Real grading) const;
    /// What multiplies a saturation current, from the activation energy, the temperature exponent
    /// and the emission coefficient.
    Real SaturationFactor(Real eg, Real xti, Real n = 1) const;
    /// 1 + tc1 rise + tc2 rise²
    Real Quadratic(Real tc1, Real tc2) const { return 1 + rise * (tc1 + rise * tc2); }

private:
    Real ReferencePotential(Real nominalPotential) const;
};

}  // namespace vorna::VORNA_SOLVER
