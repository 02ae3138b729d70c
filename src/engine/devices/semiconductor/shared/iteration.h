/// What the loads of all semiconductors decide alike: where their voltages come from, and whether
/// anything has moved since the last evaluation.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/circuit/circuit.h"
#include "engine/core/device/parameters.h"

namespace vorna::VORNA_SOLVER {

enum class BiasSource {
    InitialCondition,  ///< the instance's "ic", under `uic`
    Off,               ///< all zero: the instance is held off
    Start,             ///< the type's first guess for an operating point
    Stored,            ///< `state0`: the point from which this load sets out
    Predicted,         ///< `PredictState`, to be limited
    Iterate,           ///< `rhsOld`, to be limited
};

inline BiasSource ChooseBiasSource(const Circuit& circuit, bool off) {
    switch (circuit.init) {
        case Init::Float: break;
        case Init::Fix: return off ? BiasSource::Off : BiasSource::Iterate;
        case Init::Predict: return BiasSource::Predicted;
        case Init::SmallSignal:
        case Init::Transient: return BiasSource::Stored;
        case Init::Junction:
            if (circuit.uic && circuit.mode == Mode::TransientOp) {
                return BiasSource::InitialCondition;
            }
            return off ? BiasSource::Off : BiasSource::Start;
    }
    return BiasSource::Iterate;
}

/// An element line's "ic": one value for the instance's `First` initial voltage, or two for
/// `First` and `Second`.
template <class Instance, auto First, auto Second>
void ReadInitialVoltages(Instance& instance, ParamValue& value) {
    const std::vector<Real> voltages = value.Vector();
    if (voltages.empty() || voltages.size() > 2) return value.RefuseCount();
    (instance.*First).Give(voltages[0]);
    if (voltages.size() == 2) (instance.*Second).Give(voltages[1]);
}

/// An instance that is held off ignores the iterate, so its convergence test must pass.
inline bool IsHeldOff(const Circuit& circuit, bool off) {
    return ChooseBiasSource(circuit, off) == BiasSource::Off;
}

/// Whether a load may keep its last linearisation if its voltages and currents agree with it.
/// Never on the first load of a solve, when the time step or the temperature may be new.
inline bool MayBypass(const Circuit& circuit) {
    return circuit.options.bypass && circuit.newtonIteration > 0;
}

inline bool Agree(Real a, Real b, Real relative, Real absolute) {
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b)) + absolute;
}

inline bool VoltagesAgree(const Circuit& circuit, Real a, Real b) {
    return Agree(a, b, circuit.options.reltol, circuit.options.vntol);
}

inline bool CurrentsAgree(const Circuit& circuit, Real a, Real b) {
    return Agree(a, b, circuit.options.reltol, circuit.options.abstol);
}

}  // namespace vorna::VORNA_SOLVER
