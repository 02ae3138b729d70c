/// The parameters with which an inductor's card describes a magnetic core, and their checks.
#pragma once

#include <string_view>

#include "engine/core/device/parameters.h"
#include "engine/devices/basic/magnetics/hysteretic_core.h"

namespace vorna::VORNA_SOLVER {

/// Signs are ignored, except those of the temperature coefficients.
struct CoreParameters {
    Given<Real> coerciveForce, saturation, remanence;
    Given<Real> area, pathLength, gapLength, turns;
    Given<Real> saturatedPermeability;  ///< relative
    Real coerciveForceTc, saturationTc, remanenceTc;

    bool HasCore() const;

    /// The demagnetised core at the nominal temperature. `defaultTurns` is the value of the card.
    /// Missing and impossible values are fatal.
    HystereticCore NominalCore(std::string_view instance, Real defaultTurns) const;
    /// The same at `temperature`, which lies dT above the nominal one.
    HystereticCore CoreAt(std::string_view instance, Real defaultTurns, Real temperature,
                          Real dT) const;

private:
    CoreMaterial Material(Real dT) const;
    CoreGeometry Geometry(Real defaultTurns) const;
};

template <class Record>
inline constexpr Param<Record> kCoreParams[] = {
    {"hc", &Record::coerciveForce},
    {"bs", &Record::saturation},
    {"br", &Record::remanence},
    {"a", &Record::area},
    {"lm", &Record::pathLength},
    {"lg", &Record::gapLength},
    {"n", &Record::turns},
    {"relmusat", &Record::saturatedPermeability},
    {"thc", &Record::coerciveForceTc},
    {"tbs", &Record::saturationTc},
    {"tbr", &Record::remanenceTc},
};

}  // namespace vorna::VORNA_SOLVER
