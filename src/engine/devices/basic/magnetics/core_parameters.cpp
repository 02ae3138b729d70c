/*
 * Turns card parameters into a HystereticCore, or stops with a fatal error if they can't describe
 * one. Both builders go through Material and Geometry, which drop signs and fill in defaults, and
 * check the results rather than the raw parameters. CoreAt repeats only the checks that
 * temperature can affect, so it relies on NominalCore for the geometry.
 */
#include "engine/devices/basic/magnetics/core_parameters.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/frontend/fatal_error.h"
#include "engine/frontend/names.h"

namespace vorna::VORNA_SOLVER {

bool CoreParameters::HasCore() const {
    // Asks what was given, not whether it is usable: a saturation of zero counts here, and
    // NominalCore refuses it. Temperature coefficients alone don't count.
    return coerciveForce.given || saturation.given || remanence.given || area.given ||
           pathLength.given || gapLength.given || turns.given || saturatedPermeability.given;
}

CoreMaterial CoreParameters::Material(Real dT) const {
    // Only the nominal value loses its sign, so a coefficient can still take the result below
    // zero: 100 with -0.01 per degree is -50 at dT = 150.
    return {std::abs(*coerciveForce) * (1 + coerciveForceTc * dT),
            std::abs(*saturation) * (1 + saturationTc * dT),
            std::abs(*remanence) * (1 + remanenceTc * dT),
            std::max<Real>(std::abs(*saturatedPermeability), 1) * kVacuumPermeability};
}

CoreGeometry CoreParameters::Geometry(Real defaultTurns) const {
    return {std::abs(*area), std::abs(*pathLength), std::abs(*gapLength),
            std::abs(turns != 0 ? *turns : defaultTurns)};
}

HystereticCore CoreParameters::NominalCore(std::string_view instance, Real defaultTurns) const {
    const std::string shown = DisplayInstanceName(instance);
    const CoreMaterial material = Material(0);
    const CoreGeometry geometry = Geometry(defaultTurns);
    // The gap is not in the list because zero means a closed core, nor the permeability because
    // Material keeps its relative value at 1 or more.
    const std::pair<Real, const char*> required[] = {
        {material.coerciveForce, "coercive force(Hc)"},
        {material.saturation, "saturation flux density(Bs)"},
        {material.remanence, "remnant flux density(Br)"},
        {geometry.area, "cross sectional area"},
        {geometry.pathLength, "length of magnetic of core"},
        {geometry.turns, "number of turns"},
    };
    for (const auto& [value, what] : required) {
        if (value == 0) FatalError("%s: Missing(or zero) %s for non-linear inductor.", shown, what);
    }
    // The knee field Hc (Bs / Br - 1) must be positive, as Magnetisation divides by it at the
    // coercive field.
    if (material.remanence >= material.saturation) {
        FatalError(
            "%s: Remnant flux density(Br) must be less than saturation flux density(Bs) for "
            "non-linear inductor.",
            shown);
    }
    return {material, geometry};
}

HystereticCore CoreParameters::CoreAt(std::string_view instance, Real defaultTurns,
                                      Real temperature, Real dT) const {
    const std::string shown = DisplayInstanceName(instance);
    const CoreMaterial material = Material(dT);
    const std::pair<Real, const char*> positive[] = {
        {material.coerciveForce, "Coercive force(Hc)"},
        {material.saturation, "Saturation flux density(Bs)"},
        {material.remanence, "Remnant flux density(Br)"},
    };
    for (const auto& [value, what] : positive) {
        if (value > 0) continue;
        FatalError("%s: %s must be greater than zero @ Temp=%g", shown, what, temperature);
    }
    // Different coefficients can let Br overtake Bs: 0.4 without one exceeds 0.5 with -0.004 per
    // degree at dT = 100, which is 0.3.
    if (material.remanence >= material.saturation) {
        FatalError(
            "%s(Temp=%g): Remnant flux density(Br=%g) must be less than saturation flux "
            "density(Bs=%g) for non-linear inductor.",
            shown, temperature, material.remanence, material.saturation);
    }
    return {material, Geometry(defaultTurns)};
}

}  // namespace vorna::VORNA_SOLVER
