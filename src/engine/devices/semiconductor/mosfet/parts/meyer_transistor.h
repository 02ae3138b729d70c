/// A whole MOSFET but for the equations of its channel: series resistances, bulk junctions, Meyer's
/// gate charges, and the steps of a load that tie them to whichever channel it is handed.
#pragma once

#include <memory>
#include <new>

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

    /// `channel` takes a forward `MosBias` and returns its `ChannelPoint`. Inlined into the loop
    /// over a type's instances, which then keeps what they share at hand.
    template <class Channel>
    [[gnu::always_inline]] void Load(Circuit& circuit, const InstanceHead& instance,
                                     const MosStart& start, const Channel& channel) {
        if (MoveBias(circuit, instance, start)) {
            // Made in place: copied from a temporary, it would be read back in other pieces than
            // it was written in, and each read would wait for the writes to settle.
            std::destroy_at(&channel_);
            ::new (&channel_) ChannelPoint(channel(bias_.Forward()));
            if (bias_.IsReversed()) {
                SumCurrents<mos::kSource, mos::kDrain>(circuit);
            } else {
                SumCurrents<mos::kDrain, mos::kSource>(circuit);
            }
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
    /// With the ends of the channel fixed, so that the sums are known when they are compiled.
    template <mos::Terminal drain, mos::Terminal source>
    [[gnu::always_inline]] void SumCurrents(Circuit& circuit);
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

// The steps of a load, here so that they are inlined into each channel's own.

[[gnu::always_inline]] inline bool MeyerTransistor::MoveBias(Circuit& circuit,
                                                             const InstanceHead& instance,
                                                             const MosStart& start) {
    const int slot = slot_ + kBiasStates;
    switch (ChooseBiasSource(circuit, start.off)) {
        case BiasSource::Iterate: {
            const MosBias proposed = stamp_.BiasIn(circuit.rhsOld);
            if (CanBypass(circuit, proposed)) return false;
            bias_ = Limited(circuit, instance, proposed);
            break;
        }
        case BiasSource::Predicted:
            bias_ = Limited(circuit, instance, MosBias::Predicted(circuit, slot));
            break;
        case BiasSource::Stored: bias_ = MosBias::InState(circuit.state0, slot); break;
        case BiasSource::InitialCondition:
            bias_ = start.off ? MosBias{} : start.InitialBias(stamp_.Polarity());
            break;
        case BiasSource::Start:
            bias_ = start.FirstGuess(
                stamp_.Polarity(),
                {.vgs = elements_.threshold * circuit.srcFact, .vbs = -circuit.srcFact});
            break;
        case BiasSource::Off: bias_ = {}; break;
    }
    bias_.Store(circuit, slot);
    return true;
}

[[gnu::always_inline]] inline bool MeyerTransistor::CanBypass(const Circuit& circuit,
                                                              const MosBias& proposed) const {
    return elements_.mayBypass && MayBypass(circuit) && BiasesAgree(circuit, proposed, bias_) &&
           CurrentsHold(circuit, proposed - bias_);
}

[[gnu::always_inline]] inline MosBias MeyerTransistor::Limited(Circuit& circuit,
                                                               const InstanceHead& instance,
                                                               const MosBias& proposed) const {
    const MosBias old = MosBias::InState(circuit.state0, slot_ + kBiasStates);
    bool limited = false;
    const MosBias bias = LimitBulkBias(LimitChannelBias(proposed, old, channel_.von, limited), old,
                                       elements_.sourceJunction, elements_.drainJunction, limited);
    if (limited) circuit.NotConverged(instance);
    return bias;
}

[[gnu::always_inline]] inline Sloped MeyerTransistor::LoadJunction(Circuit& circuit,
                                                                   const BulkJunction& junction,
                                                                   int slot, Real voltage) const {
    const Sloped current = junction.Current(voltage, circuit.options.gmin);
    if (!junctionsStoreCharge_ || !circuit.IsTransient()) return current;
    return current + ChargeCurrent(circuit, slot, junction.Charge(voltage, current));
}

template <mos::Terminal drain, mos::Terminal source>
[[gnu::always_inline]] inline void MeyerTransistor::SumCurrents(Circuit& circuit) {
    const Sloped ibs =
        LoadJunction(circuit, elements_.sourceJunction, slot_ + kSourceStates, bias_.vbs);
    const Sloped ibd =
        LoadJunction(circuit, elements_.drainJunction, slot_ + kDrainStates, bias_.Vbd());
    // Summed in place: the flows are the largest part of a load's working set.
    currents_.SetChannel<drain, source>(channel_);
    currents_.AddBranch(mos::kBulk, mos::kSource, ibs);
    currents_.AddBranch(mos::kBulk, mos::kDrain, ibd);
    // Copied a member at a time, as each was written: read whole, the value and its padding would
    // wait for the value's write to settle.
    drainCurrent_.value = currents_[mos::kDrain].value;
    drainCurrent_.partials = currents_[mos::kDrain].partials;
    // The junctions' flow into the bulk, summed again as the flows sum it: read back from them, it
    // would have to wait for their writes to settle.
    constexpr Real zero = 0;
    bulkCurrent_.value = ((zero - channel_.substrateCurrent) + ibs.value) + ibd.value;
    bulkCurrent_.partials[mos::kDrain] = zero + -ibd.partials[0];
    bulkCurrent_.partials[mos::kGate] = zero;
    bulkCurrent_.partials[mos::kSource] = zero + -ibs.partials[0];
    bulkCurrent_.partials[mos::kBulk] = (zero + ibs.partials[0]) + ibd.partials[0];

    const Real gmin = elements_.gminAcrossChannel ? ChannelGmin(circuit) / stamp_.Multiplier() : 0;
    currents_.AddBranch(mos::kDrain, mos::kSource, (elements_.leakage + gmin) * Varying(bias_.vds));

    if (gateStoresCharge_ && circuit.IsTransient()) {
        const MosBias last = MosBias::InState(circuit.state1, slot_ + kBiasStates);
        elements_.gate.AddCurrents(circuit, slot_ + kGateStates, bias_, last, channel_, currents_);
    }
}

}  // namespace vorna::VORNA_SOLVER
