/// A capacitance with the parasitics of a real part, folded into one branch without inner nodes:
///
///       +-- Rser --+-- Lser ---+-- C --+
///       |          +- Rlshunt -+       |
///     --+------------- Cpar -----------+--
///       +------------- Rpar -----------+
#pragma once

#include "engine/core/device/integration.h"

namespace vorna::VORNA_SOLVER {

struct CapacitorNetwork {
    /// Its entries in the state vectors, counted from `stateBase`.
    enum State {
        kCharge,
        kChainCurrent,
        kShuntCharge,
        kShuntCurrent,
        kFlux,
        kFluxVoltage,
        kStates
    };

    Real capacitance = 0;  ///< at 0 V; it grows by the factor 1 + vc1 v + vc2 v²
    Real vc1 = 0;
    Real vc2 = 0;
    Real seriesResistance = 0;
    Real seriesInductance = 0;
    Real inductorShunt = 0;  ///< the conductance across the inductance
    Real parallelCapacitance = 0;
    Real parallelConductance = 0;
    Real leakage = 0;  ///< a conductance that only keeps the DC equations regular
    int stateBase = 0;

    Real innerVoltage = 0;  ///< across the capacitance itself, in the last load

    bool IsNonlinear() const { return vc1 != 0 || vc2 != 0; }
    /// Whether it is no more than a constant capacitance and a conductance, with two states.
    bool IsPlain() const {
        return !IsNonlinear() && seriesResistance == 0 && seriesInductance == 0 &&
               parallelCapacitance == 0;
    }

    /// Brings the states up to date for `voltage` across the terminals, and linearises there.
    Companion Load(Circuit& circuit, Real voltage);
    void Truncate(const Circuit& circuit, Real& step) const;
    /// Around the last load.
    Complex Admittance(Real omega) const;

    Real Dissipation(const Circuit& circuit, Real voltage) const;
    Real Energy(const Circuit& circuit, Real voltage) const;

private:
    Real ChargeAt(Real v) const { return capacitance * v * (1 + v * (vc1 / 2 + v * vc2 / 3)); }
    Real CapacitanceAt(Real v) const { return capacitance * (1 + v * (vc1 + v * vc2)); }
    Companion LoadChain(Circuit& circuit, Real voltage);
};

}  // namespace vorna::VORNA_SOLVER
