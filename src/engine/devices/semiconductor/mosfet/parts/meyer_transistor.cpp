/*
 * Gives a transistor its states and matrix block, keeps its elements, and makes the small-signal
 * load and the operating-point table. `Setup` has to run before a load, which writes through the
 * slot and matrix elements it fetches. The last two evaluate no channel equations: they read the
 * bias and channel point that the last `Load` left.
 */
#include "engine/devices/semiconductor/mosfet/parts/meyer_transistor.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace mos;

Sloped ChargeAt(const Circuit& circuit, const BulkJunction& junction, Real voltage) {
    return junction.Charge(voltage, junction.Current(voltage, circuit.options.gmin));
}

}  // namespace

// `TableValues` pushes its values in the order of these labels, six and then eleven, so a change
// to one list needs the same change in the other.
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
    slot_ = circuit.ReserveStates(kStateCount, instance);
    // The stamp joins the nodes that the network returns, inside the series resistances.
    stamp_ = {circuit, network_.Setup(circuit, instance, resistances, m), polarity, m};
}

void MeyerTransistor::SetElements(const MosElements& elements) {
    elements_ = elements;
    // Kept as flags so that a load can skip the charge work; they hold only while elements are
    // replaced through here.
    junctionsStoreCharge_ =
        elements.sourceJunction.StoresCharge() || elements.drainJunction.StoresCharge();
    gateStoresCharge_ = elements.gate.StoresCharge();
}

void MeyerTransistor::AcLoad(const Circuit& circuit) const {
    const Real gmin = circuit.options.gmin;
    // Summed afresh, because `currents_` also holds the channel's gmin and, in a transient, the
    // charging currents.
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
    // Taken with polarity 1, these voltages keep the circuit's own signs, unlike `bias_`.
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
    // `Current` has already applied the multiplier, but these are of one device: with m = 4, a gm
    // of 1e-3 is listed as 4e-3.
    for (const Real perDevice :
         {channel_.gm, channel_.gds, channel_.gmbs, cbd, cbs, overlap.gs, overlap.gd, overlap.gb,
          intrinsic.gs, intrinsic.gd, intrinsic.gb}) {
        values.push_back(stamp_.Multiplier() * perDevice);
    }
    return values;
}

}  // namespace vorna::VORNA_SOLVER
