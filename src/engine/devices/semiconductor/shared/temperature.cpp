/*
 * Carries junction parameters from one temperature to another by way of a fixed reference
 * temperature. The constructor works out the potential shift at both ends once; the nominal shift
 * then takes a potential back to the reference, and the actual one brings it forward. With equal
 * temperatures a potential comes back unchanged and both factors are one.
 */
#include "engine/devices/semiconductor/shared/temperature.h"

#include <cmath>

namespace vorna::VORNA_SOLVER {

Real BandGap(Real temperature) {
    return 1.16 - 0.000702 * temperature * temperature / (temperature + 1108);
}

Real PotentialShift(Real temperature) {
    // Per joule, since Boltzmann's constant is in J/K; the electron charge below makes the
    // difference of the two gap terms a pure number.
    constexpr Real kReferenceGapOver2kT = 1.3454172462336632e20;  // eV/J
    const Real gapOver2kT = BandGap(temperature) / (2 * kBoltzmann * temperature);
    const Real logIntrinsicDensityRatio = 1.5 * std::log(temperature / kReferenceTemperature) +
                                          kElectronCharge * (kReferenceGapOver2kT - gapOver2kT);
    return -2 * kBoltzmannOverCharge * temperature * logIntrinsicDensityRatio;
}

TemperatureScaling::TemperatureScaling(Real nominal, Real actual)
    : nominal(nominal),
      actual(actual),
      rise(actual - nominal),
      ratio(actual / nominal),
      vt(kBoltzmannOverCharge * actual),
      nominalShift(PotentialShift(nominal)),
      actualShift(PotentialShift(actual)) {}

Real TemperatureScaling::ReferencePotential(Real nominalPotential) const {
    return (nominalPotential - nominalShift) * kReferenceTemperature / nominal;
}

Real TemperatureScaling::Potential(Real nominalPotential) const {
    return actualShift + ReferencePotential(nominalPotential) * actual / kReferenceTemperature;
}

// Both values are relative to the reference temperature, which their quotient cancels. The
// reference potential is a divisor, so it must not be zero.
Real TemperatureScaling::CapacitanceFactor(Real nominalPotential, Real grading) const {
    constexpr Real kExpansionPerKelvin = 4e-4;
    const Real reference = ReferencePotential(nominalPotential);
    const auto overReference = [&](Real temperature, Real potential) {
        return 1 + grading * (kExpansionPerKelvin * (temperature - kReferenceTemperature) -
                              (potential - reference) / reference);
    };
    return overReference(actual, Potential(nominalPotential)) /
           overReference(nominal, nominalPotential);
}

Real TemperatureScaling::SaturationFactor(Real eg, Real xti, Real n) const {
    return std::exp(((ratio - 1) * eg / vt + xti * std::log(ratio)) / n);
}

}  // namespace vorna::VORNA_SOLVER
