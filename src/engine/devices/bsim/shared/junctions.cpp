/*
 * Scales junction parameters with temperature and assembles the BulkJunction of a source or drain
 * diffusion. The parameter helpers replace values that would be out of range with a limit and
 * mostly log it, so that a run goes on. JunctionOf then combines the process's per-area and
 * per-length values with one device's geometry.
 */
#include "engine/devices/bsim/shared/junctions.h"

#include "base/text.h"
#include "engine/devices/bsim/shared/constants.h"
#include "engine/devices/semiconductor/shared/temperature.h"

namespace vorna::VORNA_SOLVER::bsim {
namespace {

/// Of a junction whose size is not given.
constexpr Real kDefaultSaturationCurrent = 1e-14;

/// Newton steps are limited as for such a junction at the reference temperature.
constexpr Real kLimitingVt = kBoltzmannOverCharge * kReferenceTemperature;

std::string Capitalized(std::string_view name) {
    return ToUpper(name.substr(0, 1)).append(name.substr(1));
}

}  // namespace

// The ratio of the saturation current at `temperature` to that at `nominal`. Equal temperatures
// give exactly 1; both must be positive and `emission` nonzero.
Real JunctionCurrentFactor(Real nominal, Real temperature, Real xti, Real emission) {
    const auto gapInVt = [](Real t) { return BandGap(t) / (kVoltsPerKelvin * t); };
    return std::exp(
        (gapInVt(nominal) - gapInVt(temperature) + xti * std::log(temperature / nominal)) /
        emission);
}

Real GivenPotential(RunLog& log, std::string_view name, Real potential) {
    constexpr Real kLowest = 0.1;
    if (potential >= kLowest) return potential;
    log.LogPrintf("Given %s is less than 0.1. %s is set to 0.1.\n", name, Capitalized(name));
    return kLowest;
}

Real CapacitanceAtTemperature(RunLog& log, std::string_view name, Real capacitance, Real change) {
    // A change of exactly -1 gives zero here without a message. At -1.2 the result would be
    // negative, so zero is returned below, and logged if the capacitance was positive.
    if (change >= -1) return capacitance * (1 + change);
    if (capacitance > 0) {
        log.LogPrintf("Temperature effect has caused %s to be negative. %s is clamped to zero.\n",
                      name, Capitalized(name));
    }
    return 0;
}

Real PotentialAtTemperature(RunLog& log, std::string_view name, Real potential, Real change,
                            bool reportLowest) {
    constexpr Real kLowest = 0.01;
    const Real atTemperature = potential - change;
    // `reportLowest` decides just whether a result of exactly 0.01 is logged; the value returned
    // is the same either way.
    if (atTemperature > kLowest || (atTemperature == kLowest && !reportLowest)) {
        return atTemperature;
    }
    log.LogPrintf("Temperature effect has caused %s to be less than 0.01. %s is clamped to 0.01.\n",
                  name, Capitalized(name));
    return kLowest;
}

// With a knee current, the slope is that of the exponential where the diode carries that current:
// 0.1 A with nvt = 0.0259 V gives about 3.9 S.
BulkJunction JunctionProcess::JunctionOf(const Diffusion& diffusion, Real channelWidth) const {
    const auto [area, perimeter] = diffusion;
    // The default applies when neither area nor perimeter is positive. A sized diffusion may still
    // get zero, and a negative sum is raised to zero.
    const Real saturation =
        area <= 0 && perimeter <= 0
            ? kDefaultSaturationCurrent
            : std::max<Real>(area * currentPerArea + perimeter * currentPerLength, 0);
    // Without a knee current, the exponential stops growing at exp(690), where a double still
    // holds it, and goes on along its tangent.
    const Real slopeAtKnee =
        kneeCurrent > 0 ? (kneeCurrent + saturation) / nvt : saturation * std::exp(Real{690}) / nvt;
    // The gate edge takes at most the channel width, which keeps the sidewall length from going
    // negative. A perimeter of 10 um at a width of 4 um splits into 4 and 6; one of 3 um leaves no
    // sidewall.
    const Real alongGate = std::min(perimeter, channelWidth);
    // The diode conducts with the model's own nvt; the outer nvt and critical voltage are fixed,
    // whatever the size of the device.
    return {.diode = {saturation, nvt, slopeAtKnee},
            .nvt = kLimitingVt,
            .criticalVoltage = CriticalVoltage(kDefaultSaturationCurrent, kLimitingVt),
            .transitTime = transitTime,
            .bottom = bottom.Of(area),
            .sidewall = sidewall.Of(perimeter - alongGate),
            .gateEdge = gateEdge.Of(alongGate)};
}

}  // namespace vorna::VORNA_SOLVER::bsim
