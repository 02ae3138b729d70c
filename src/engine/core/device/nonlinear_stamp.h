/// Stamps for currents and charges that are written as equations of N control voltages, with their
/// derivatives carried by dual numbers:
///
///     const auto [vgs, vds] = RealDual<2>::Variables(voltages);
///     fet.id = DrainCurrent(vgs, vds);
///     fet.qd = DrainCharge(vgs, vds);
///     fet.drain.Load(circuit, fet.id + ChargeCurrent(circuit, slot, fet.qd), voltages, fet.m);
///     ...
///     fet.drain.AcLoad(circuit, fet.id, fet.qd, fet.m);
#pragma once

#include <array>

#include "base/dual.h"
#include "engine/core/device/integration.h"
#include "engine/core/device/stamps.h"

namespace vorna::VORNA_SOLVER {

template <size_t N>
using RealDual = Dual<N, Real>;

/// Stores a charge and returns its current with the derivatives; all zero outside a transient.
template <size_t N>
RealDual<N> ChargeCurrent(Circuit& circuit, int slot, const RealDual<N>& charge) {
    return charge.Chain(ChargeCurrent(circuit, slot, charge.value), circuit.integrator.ag0);
}

/// A current from `output.positive` to `output.negative` that depends on N voltages.
template <size_t N>
class NonlinearStamp {
public:
    NonlinearStamp() = default;
    NonlinearStamp(Circuit& circuit, NodePair output, const std::array<NodePair, N>& controls)
        : output_(output), controls_(controls) {
        for (size_t i = 0; i < N; ++i) slopes_[i] = {circuit, output, controls[i]};
    }

    /// `voltages` are those at which the current was evaluated, after any limiting. A p-type device
    /// gives them and the current in n-type form, with a polarity of -1.
    void Load(Circuit& circuit, const RealDual<N>& current, const std::array<Real, N>& voltages,
              Real multiplier = 1, Real polarity = 1) const {
        Real offset = current.value;
        for (size_t i = 0; i < N; ++i) {
            slopes_[i].Add(multiplier * current.partials[i]);
            offset -= current.partials[i] * voltages[i];
        }
        StampCurrent(circuit, output_, multiplier * polarity * offset);
    }

    /// The small-signal model of a current and a charge, from their derivatives.
    void AcLoad(const Circuit& circuit, const RealDual<N>& current, const RealDual<N>& charge,
                Real multiplier = 1) const {
        for (size_t i = 0; i < N; ++i) {
            slopes_[i].Add(multiplier * Admittance(circuit, current, charge, i));
        }
    }

    /// The current that the stamp of `AcLoad` carries in the present solution.
    Complex AcCurrent(const Circuit& circuit, const RealDual<N>& current, const RealDual<N>& charge,
                      Real multiplier = 1) const {
        Complex sum = 0;
        for (size_t i = 0; i < N; ++i) {
            sum += Admittance(circuit, current, charge, i) * circuit.AcVoltage(controls_[i]);
        }
        return multiplier * sum;
    }

private:
    static Complex Admittance(const Circuit& circuit, const RealDual<N>& current,
                              const RealDual<N>& charge, size_t control) {
        return {current.partials[control], circuit.omega * charge.partials[control]};
    }

    NodePair output_;
    std::array<NodePair, N> controls_{};
    std::array<TransconductanceStamp, N> slopes_{};
};

}  // namespace vorna::VORNA_SOLVER
