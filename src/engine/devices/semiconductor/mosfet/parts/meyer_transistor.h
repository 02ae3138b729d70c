/// A whole MOSFET but for the equations of its channel: series resistances, bulk junctions, Meyer's
/// gate charges, and the steps of a load that tie them to whichever channel it is handed.
#pragma once

#include "engine/devices/semiconductor/mosfet/parts/bulk_junction.h"
#include "engine/devices/semiconductor/mosfet/parts/meyer_gate.h"
#include "engine/devices/semiconductor/mosfet/parts/terminal_network.h"

namespace vorna::VORNA_SOLVER {

/// What a model works out for one device at one temperature.
struct MosElements {
    BulkJunction sourceJunction;
    BulkJunction drainJunction;
    MeyerGate gate;
    Real threshold = 0;  ///< at zero bias, in n-channel form
    Real leakage = 0;    ///< the conductance from drain to source
    bool gminAcrossChannel = true;
    bool mayBypass = true;
};

/// The operating-point table that `MeyerTransistor::TableValues` fills.
OpTable EmptyMosfetTable();

class MeyerTransistor {
public:
    void Setup(Circuit& circuit, const InstanceHead& instance, const MosResistances& resistances,
               Real polarity, Real m);
    void SetElements(const MosElements& elements);

    /// `channel` takes a forward `MosBias` and returns its `ChannelPoint`.
    template <class Channel>
    void Load(Circuit& circuit, const InstanceHead& instance, const MosStart& start,
              const Channel& channel) {
        if (MoveBias(circuit, instance, start)) {
            channel_ = channel(bias_.Forward());
            SumCurrents(circuit);
        }
        stamp_.Load(circuit, currents_, bias_);
        network_.Load();
    }

    /// Whether the currents of the last load still hold in the new solution.
    bool Converged(const Circuit& circuit) const {
        return CurrentsHold(circuit, stamp_.BiasIn(circuit.rhs) - bias_);
    }

    void Truncate(const Circuit& circuit, Real& step) const {
        if (gateStoresCharge_) elements_.gate.Truncate(circuit, slot_ + kGateStates, step);
    }

    void AcLoad(const Circuit& circuit) const;

    /// Into a terminal.
    Real Current(const Circuit& circuit, int terminal) const {
        return stamp_.Current(circuit, currents_[terminal], bias_);
    }
    std::vector<Real> TableValues(const Circuit& circuit, const InstanceHead& instance) const;

    const TerminalNetwork& Network() const { return network_; }
    TerminalNetwork& Network() { return network_; }
    const MosNodes& InnerNodes() const { return stamp_.Nodes(); }

    // Of one device, as of the last load.
    const MosBias& Bias() const { return bias_; }
    const ChannelPoint& Channel() const { return channel_; }
    Real DrainCurrent() const { return drainCurrent_.value; }

private:
    /// Where each part's states begin.
    enum StateOffset {
        kBiasStates = 0,
        kSourceStates = kBiasStates + MosBias::kStateCount,
        kDrainStates = kSourceStates + BulkJunction::kStateCount,
        kGateStates = kDrainStates + BulkJunction::kStateCount,
        kStateCount = kGateStates + MeyerGate::kStateCount,
    };

    /// Chooses the bias of this load. False when the last evaluation will do.
    bool MoveBias(Circuit& circuit, const InstanceHead& instance, const MosStart& start);
    MosBias Limited(Circuit& circuit, const InstanceHead& instance, const MosBias& proposed) const;
    bool CanBypass(const Circuit& circuit, const MosBias& proposed) const;
    void SumCurrents(Circuit& circuit);
    Sloped LoadJunction(Circuit& circuit, const BulkJunction& junction, int slot,
                        Real voltage) const;

    bool CurrentsHold(const Circuit& circuit, const MosBias& step) const {
        return CurrentHolds(circuit, drainCurrent_, step) &&
               CurrentHolds(circuit, bulkCurrent_, step);
    }

    int slot_ = 0;
    bool junctionsStoreCharge_ = false;
    bool gateStoresCharge_ = false;
    MosBias bias_;
    ChannelPoint channel_;
    TerminalFlows currents_;
    TerminalFlow drainCurrent_;  ///< through the channel and the junction alone
    TerminalFlow bulkCurrent_;   ///< through the junctions alone
    TerminalStamp stamp_;
    MosElements elements_;
    TerminalNetwork network_;
};

}  // namespace vorna::VORNA_SOLVER
