/*
 * Derives the constants of a junction's current and depletion charge once, so that evaluation need
 * not repeat the logarithms and divisions.
 */
#include "engine/devices/semiconductor/shared/junction.h"

#include <numbers>

namespace vorna::VORNA_SOLVER {

Real CriticalVoltage(Real saturationCurrent, Real nvt) {
    if (saturationCurrent <= 0) return 0;
    // With is = 1e-14 and nvt = 0.02585 this is about 0.73 V.
    return nvt * std::log(nvt / (std::numbers::sqrt2_v<Real> * saturationCurrent));
}

JunctionCurrent::JunctionCurrent(Real saturationCurrent, Real nvt, Real gmax)
    : saturation_(saturationCurrent), inverseNvt_(1 / nvt), gmax_(gmax) {
    if (saturationCurrent <= 0) return;
    // Solves is / nvt exp(v / nvt) = gmax for v. An infinite `gmax` puts the knee at infinity.
    knee_ = nvt * (std::log(gmax * nvt) - std::log(saturationCurrent));
    currentAtKnee_ = gmax * nvt;
}

// `atKnee_` calls BelowKnee, so the members that reads must be declared before it.
DepletionCharge::DepletionCharge(Real cj, Real vj, Real m, Real fc)
    : cj_(cj),
      inverseVj_(1 / vj),
      m_(m),
      chargeScale_(m == 1 ? cj * vj : cj * vj / (1 - m)),
      knee_(fc * vj),
      atKnee_(BelowKnee(knee_)),
      capacitanceSlope_(atKnee_.partials[0] * m / (vj - knee_)) {}

void RequireParameter(bool holds, const ModelHead& model, std::string_view parameter,
                      std::string_view requirement) {
    if (!holds) FatalError("%s: parameter %s must be %s.", model.name, parameter, requirement);
}

}  // namespace vorna::VORNA_SOLVER
