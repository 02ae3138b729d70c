/// A four-terminal MOSFET whose model gives currents and charges: its series resistances, junctions
/// and overlaps, and the steps of a load. A load calls `MoveBias`, evaluates its channel at the
/// forward bias, and calls `SetCurrents`, `SetCharges` if the circuit needs them, and `Load`.
#pragma once

#include "engine/devices/bsim/shared/intrinsic_charges.h"
#include "engine/devices/bsim/shared/overlap.h"
#include "engine/devices/semiconductor/mosfet/parts/bias_dual.h"
#include "engine/devices/semiconductor/mosfet/parts/bulk_junction.h"
#include "engine/devices/semiconductor/mosfet/parts/terminal_flows.h"
#include "engine/devices/semiconductor/mosfet/parts/terminal_network.h"

namespace vorna::VORNA_SOLVER::bsim {

/// Turns the slopes by a forward bias into those by the potentials of the terminals.
inline TerminalFlow ByTerminal(const BiasDual& forward, bool reversed) {
    const auto [byGate, byDrain, byBulk] = forward.partials;
    const Real bySource = -(byGate + byDrain + byBulk);
    return {forward.value,
            {reversed ? bySource : byDrain, byGate, reversed ? byDrain : bySource, byBulk}};
}

/// What surrounds the channel of one device, at one temperature.
struct Parasitics {
    BulkJunction sourceJunction;
    BulkJunction drainJunction;
    Overlap sourceOverlap;
    Overlap drainOverlap;
    Real bulkOverlap = 0;  ///< F
};

/// Of `Parasitics`, each with its capacitance as the slope.
struct ParasiticCharges {
    Sloped bulkSource, bulkDrain, gateSource, gateDrain, gateBulk;
};

/// The charges on the terminals. `reversed` says that the channel takes the drain for its source.
TerminalFlows SumCharges(const IntrinsicCharges<BiasDual>& intrinsic, bool reversed,
                         const ParasiticCharges& parasitic);

class ChargeTransistor {
public:
    void Setup(Circuit& circuit, const InstanceHead& instance, const MosResistances& resistances,
               Real polarity, Real m);
    void SetParasitics(const Parasitics& parasitics) {
        parasitics_ = parasitics;
        junctionsStoreCharge_ =
            parasitics.sourceJunction.StoresCharge() || parasitics.drainJunction.StoresCharge();
    }

    /// Chooses the bias of this load. An operating point starts from `firstGuess` unless there are
    /// initial conditions; `von` is the threshold of the last evaluation.
    const MosBias& MoveBias(Circuit& circuit, const InstanceHead& instance, const MosStart& start,
                            const MosBias& firstGuess, Real von);
    /// Whether this load may stamp the last linearisation again: bypass is on, and the iterate
    /// moves the bias and the currents by less than their tolerances.
    bool MayKeepLast(const Circuit& circuit, bool off) const;
    /// The currents that enter by the end that acts as the drain, and leave by the other end and by
    /// the bulk.
    void SetCurrents(const Circuit& circuit, const BiasDual& channel, const BiasDual& substrate);
    void SetCharges(Circuit& circuit, const IntrinsicCharges<BiasDual>& intrinsic);

    void Load(Circuit& circuit) const {
        stamp_.Load(circuit, currents_, bias_);
        network_.Load();
    }

    void AcLoad(const Circuit& circuit) const {
        stamp_.AcLoad(circuit, currents_, charges_);
        network_.Load();
    }

    /// Whether the currents of the last load still hold in the new solution.
    bool Converged(const Circuit& circuit) const;
    void Truncate(const Circuit& circuit, Real& step) const;

    /// Into a terminal, of the whole instance.
    Real Current(const Circuit& circuit, int terminal) const {
        return stamp_.Current(circuit, currents_[terminal], bias_);
    }

    const TerminalNetwork& Network() const { return network_; }
    const TerminalStamp& Stamp() const { return stamp_; }

    // Of one device, as of the last load.
    const MosBias& Bias() const { return bias_; }
    ParasiticCharges ChargesOfParasitics() const;

private:
    int slot_ = 0;
    MosBias bias_;
    Sloped sourceDiode_;
    Sloped drainDiode_;
    TerminalFlow drainCurrent_;  ///< without those that charge
    TerminalFlow bulkCurrent_;   ///< likewise
    TerminalFlows currents_;
    TerminalStamp stamp_;
    Parasitics parasitics_;
    bool junctionsStoreCharge_ = false;
    TerminalNetwork network_;
    TerminalFlows charges_;  ///< at the operating point
};

}  // namespace vorna::VORNA_SOLVER::bsim
