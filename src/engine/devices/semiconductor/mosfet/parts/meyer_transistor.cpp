#include "engine/devices/semiconductor/mosfet/parts/meyer_transistor.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace mos;

Sloped ChargeAt(const Circuit& circuit, const BulkJunction& junction, Real voltage) {
    return junction.Charge(voltage, junction.Current(voltage, circuit.options.gmin));
}

}  // namespace

OpTable EmptyMosfetTable() {
    return {.kind = OpTableKind::Mosfet,
            .title = "MOSFET Transistors",
            .labelWidth = 10,
            .labels = {"Id:", "Vgs:", "Vds:", "Vbs:", "Vth:", "Vdsat:", "Gm:", "Gds:", "Gmb:",
                       "Cbd:", "Cbs:", "Cgsov:", "Cgdov:", "Cgbov:", "Cgs:", "Cgd:", "Cgb:"},
            .columns = {}};
}

void MeyerTransistor::Setup(Circuit& circuit, const InstanceHead& instance,
                            const MosResistances& resistances, Real polarity, Real m) {
    slot_ = circuit.ReserveStates(kStateCount);
    stamp_ = {circuit, network_.Setup(circuit, instance, resistances, m), polarity, m};
}

void MeyerTransistor::SetElements(const MosElements& elements) {
    elements_ = elements;
    junctionsStoreCharge_ =
        elements.sourceJunction.StoresCharge() || elements.drainJunction.StoresCharge();
    gateStoresCharge_ = elements.gate.StoresCharge();
}

bool MeyerTransistor::MoveBias(Circuit& circuit, const InstanceHead& instance,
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

bool MeyerTransistor::CanBypass(const Circuit& circuit, const MosBias& proposed) const {
    return elements_.mayBypass && MayBypass(circuit) && BiasesAgree(circuit, proposed, bias_) &&
           CurrentsHold(circuit, proposed - bias_);
}

MosBias MeyerTransistor::Limited(Circuit& circuit, const InstanceHead& instance,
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

void MeyerTransistor::SumCurrents(Circuit& circuit) {
    const Sloped ibs =
        LoadJunction(circuit, elements_.sourceJunction, slot_ + kSourceStates, bias_.vbs);
    const Sloped ibd =
        LoadJunction(circuit, elements_.drainJunction, slot_ + kDrainStates, bias_.Vbd());
    // Summed in place: the flows are the largest part of a load's working set.
    currents_.SetChannel(channel_, bias_.IsReversed());
    currents_.AddBranch(kBulk, kSource, ibs);
    currents_.AddBranch(kBulk, kDrain, ibd);
    drainCurrent_ = currents_[kDrain];
    bulkCurrent_ = currents_[kBulk];

    const Real gmin = elements_.gminAcrossChannel ? ChannelGmin(circuit) / stamp_.Multiplier() : 0;
    currents_.AddBranch(kDrain, kSource, (elements_.leakage + gmin) * Varying(bias_.vds));

    if (gateStoresCharge_ && circuit.IsTransient()) {
        const MosBias last = MosBias::InState(circuit.state1, slot_ + kBiasStates);
        elements_.gate.AddCurrents(circuit, slot_ + kGateStates, bias_, last, channel_, currents_);
    }
}

void MeyerTransistor::AcLoad(const Circuit& circuit) const {
    const Real gmin = circuit.options.gmin;
    TerminalFlows currents;
    currents.AddChannel(channel_, bias_.IsReversed());
    currents.AddBranch(kBulk, kSource, elements_.sourceJunction.Current(bias_.vbs, gmin));
    currents.AddBranch(kBulk, kDrain, elements_.drainJunction.Current(bias_.Vbd(), gmin));
    currents.AddBranch(kDrain, kSource, elements_.leakage * Varying(bias_.vds));

    TerminalFlows charges;
    charges.AddBranch(kBulk, kSource, ChargeAt(circuit, elements_.sourceJunction, bias_.vbs));
    charges.AddBranch(kBulk, kDrain, ChargeAt(circuit, elements_.drainJunction, bias_.Vbd()));
    elements_.gate.AddCapacitances(bias_, channel_, charges);

    stamp_.AcLoad(circuit, currents, charges);
    network_.Load();
}

std::vector<Real> MeyerTransistor::TableValues(const Circuit& circuit,
                                               const InstanceHead& instance) const {
    const MosBias outer = MosBias::InSolution(circuit.rhsOld, OuterNodes(instance), 1);
    const Real cbd = ChargeAt(circuit, elements_.drainJunction, bias_.Vbd()).partials[0];
    const Real cbs = ChargeAt(circuit, elements_.sourceJunction, bias_.vbs).partials[0];
    const GateCapacitances& overlap = elements_.gate.overlap;
    const GateCapacitances intrinsic = elements_.gate.Intrinsic(bias_, channel_);

    std::vector<Real> values{Current(circuit, kDrain),
                             outer.vgs,
                             outer.vds,
                             outer.vbs,
                             stamp_.Polarity() * channel_.von,
                             stamp_.Polarity() * channel_.vdsat};
    for (const Real perDevice :
         {channel_.gm, channel_.gds, channel_.gmbs, cbd, cbs, overlap.gs, overlap.gd, overlap.gb,
          intrinsic.gs, intrinsic.gd, intrinsic.gb}) {
        values.push_back(stamp_.Multiplier() * perDevice);
    }
    return values;
}

}  // namespace vorna::VORNA_SOLVER
