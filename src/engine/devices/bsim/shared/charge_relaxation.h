/// The non-quasi-static channel. Its charge lags behind the equilibrium value; the deficit is the
/// voltage of an inner node, and decays through the gate, the drain and the source:
///
///     d(deficit)/dt = d(equilibrium)/dt - rate * deficit
#pragma once

#include "engine/devices/bsim/shared/charge_transistor.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Functions of the forward bias.
struct RelaxingChannel {
    BiasDual equilibrium;  ///< the inversion charge
    BiasDual rate;         ///< 1/s
    BiasDual drainShare;
};

/// The drain's share of the inversion charge; that of the partition where there is next to none.
BiasDual DrainShare(const IntrinsicCharges<BiasDual>& charges, Real oxideCapacitance,
                    Partition partition);

class ChargeRelaxation {
public:
    /// Makes the node, beside the intrinsic device that `device` stamps.
    ChargeRelaxation(Circuit& circuit, const InstanceHead& instance, const TerminalStamp& device);

    void Load(Circuit& circuit, const MosBias& bias, bool off, const RelaxingChannel& channel);
    void AcLoad(const Circuit& circuit) const;

    /// Into a terminal, of the whole instance.
    Real Current(int terminal) const;

private:
    /// By vgs, vds, vbs and the voltage of the node.
    using Flow = RealDual<4>;

    Real NodeVoltage(const Circuit& circuit, bool off) const;

    Node node_;
    int slot_;
    Real polarity_;
    Real m_;
    NonlinearStamp<4> drainStamp_;
    NonlinearStamp<4> sourceStamp_;
    NonlinearStamp<4> nodeStamp_;
    Flow drainCurrent_;
    Flow sourceCurrent_;
    Flow nodeCharge_;
};

}  // namespace vorna::VORNA_SOLVER::bsim
