/// The temperature parameters that most models share, and the rule that gives an instance's
/// temperature from them.
#pragma once

#include "engine/core/circuit/circuit.h"
#include "engine/core/device/parameters.h"

namespace vorna::VORNA_SOLVER {

/// A model record derives from this in place of `ModelHead`, and adds `kModelTemperatureParams` to
/// its table.
struct ThermalModel : ModelHead {
    Kelvin tnom;
    Kelvin absoluteTemperature;
    Real localOffset = 0;   ///< from `absoluteTemperature`
    Real globalOffset = 0;  ///< from the circuit's temperature

    Real NominalTemperature(const Circuit& circuit) const { return tnom.Or(circuit.nomTemp); }

    /// `own` is the instance's parameter "temp".
    Real InstanceTemperature(const Circuit& circuit, const Kelvin& own) const {
        return own.Or(absoluteTemperature.given ? absoluteTemperature + localOffset
                                                : circuit.temp + globalOffset);
    }
};

template <class Model>
inline constexpr Param<Model> kModelTemperatureParams[] = {
    {"tnom t_measured", &Model::tnom},
    {"t_abs", &Model::absoluteTemperature},
    {"t_rel_local", &Model::localOffset},
    {"t_rel_gobal t_rel_global", &Model::globalOffset},
};

/// 1 + c[0] dT + c[1] dT² + ...
inline Real TemperaturePolynomial(std::span<const Real> coefficients, Real dT) {
    Real sum = 0;
    for (const Real coefficient : coefficients | std::views::reverse)
        sum = (sum + coefficient) * dT;
    return 1 + sum;
}

}  // namespace vorna::VORNA_SOLVER
