/// The inductor: linear, given by an expression for its flux, or wound on a hysteretic core. The
/// record is public because couplings attach themselves to it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/device/device.h"
#include "engine/devices/basic/bound_expression.h"
#include "engine/devices/basic/magnetics/core_parameters.h"

namespace vorna::VORNA_SOLVER {

/// A linear inductor that nobody couples to or reads the current of needs no branch equation: it
/// is stamped as the Norton equivalent of its series resistance and its companion model.
struct Inductor : InstanceOf<>, CoreParameters {
    /// The flux that the current of another winding sends through this one.
    struct Coupling {
        const Inductor* other;
        Real coefficient;
        MatrixEntry* element;  ///< in this branch's row and the other's column
    };

    Given<Real> inductance;
    std::optional<BehavioralExpression> fluxExpression;
    Given<Real> ic;
    Given<Real> forcedCurrent;  ///< by an `.ic` card
    Real m;
    Given<Real> rser;
    Real rpar, cpar;
    Kelvin tnom, absoluteTemperature;
    Real localOffset, globalOffset;
    Real tc1, tc2;

    std::optional<BoundExpression> flux;
    std::optional<HystereticCore> core;
    std::vector<Coupling> couplings;

    // Of all m in parallel.
    Real presentInductance;  ///< at the present temperature, or the slope of the last load
    Real seriesResistance;
    Real parallelConductance;

    Node branch;
    bool isBranchless;
    BranchStamp branchStamp;
    std::optional<ConductanceStamp> terminalStamp;
    Companion winding;  ///< of the last load, when branchless
    Companion shunt;    ///< of the last load: `rpar` and `cpar`

    NodePair Terminals() const { return {node[0], node[1]}; }
    bool IsNonlinear() const { return fluxExpression || HasCore(); }

    /// Through the inductance itself, at the iterate.
    Real WindingCurrent(const Circuit& circuit) const {
        return isBranchless ? winding.CurrentAt(circuit.Voltage(Terminals()))
                            : circuit.rhsOld[branch];
    }
    Real MutualInductance(const Inductor& other, Real coefficient) const {
        return coefficient * std::sqrt(std::abs(presentInductance * other.presentInductance));
    }
};

std::unique_ptr<DeviceDescriptor> MakeInductorDevice();

}  // namespace vorna::VORNA_SOLVER
