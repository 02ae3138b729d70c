/*
 * Ties the silicon-on-insulator MOSFET to the simulator: it reads the card's parameters, loops
 * over the instances for each analysis step, and leaves the equations to helpers. Setup completes
 * the models, then the instances, and gives every instance a slot in `loaded_` at its own
 * position. Load refreshes the stamp and the operating point in that slot; AcLoad, ConvTest,
 * Noise, Current and Power read them from there, so their results are those of the last Load. The
 * order and number of the instances must therefore stay as they were at Setup.
 */
#include "engine/devices/b3soi/b3soi.h"

#include <unordered_map>

#include "engine/core/device/device.h"
#include "engine/devices/b3soi/noise.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace b3soi;
using Fet = B3soiInstance;

/// `ic` lists the drain, gate, body, substrate and body-contact voltages against the source.
void ReadInitialConditions(Fet& fet, ParamValue& value) {
    // A list may be shorter than five: `ic=1.2,0.8` gives vds and vgs and leaves the other three
    // not given, so that GetIc can still fill them. An empty or longer list is refused before a
    // target is touched.
    const std::vector<Real> voltages = value.Vector();
    if (voltages.empty() || voltages.size() > 5) return value.RefuseCount();
    Given<Real>* targets[] = {&fet.ic.vds, &fet.ic.vgs, &fet.ic.vbs, &fet.ic.ves, &fet.ic.vps};
    for (size_t i = 0; i < voltages.size(); ++i) targets[i]->Give(voltages[i]);
}

void ReadFlag(Given<int>& flag, ParamValue& value) {
    bool on = false;
    value.ReadInto(on);
    flag.Give(on);
}

// `ic` and `tnodeout` need a function in place of a member pointer: the one fills up to five
// fields, the other turns a boolean into an int.
constexpr Param<Fet> kInstanceParams[] = {
    {"l", &Fet::l, 5e-6},
    {"w", &Fet::w, 5e-6},
    {"ad", &Fet::ad},
    {"as", &Fet::as},
    {"pd", &Fet::pd},
    {"ps", &Fet::ps},
    {"nrd", &Fet::nrd, 1},
    {"nrs", &Fet::nrs, 1},
    {"off", &Fet::off},
    {"ic", +[](Fet& fet, ParamValue& value) { ReadInitialConditions(fet, value); }},
    {"bjtoff", &Fet::bjtoff},
    {"debug", &Fet::debug},
    {"rth0", &Fet::rth0},
    {"cth0", &Fet::cth0},
    {"nrb", &Fet::nrb, 1},
    {"frbody", &Fet::frbody, 1},
    {"soimod", &Fet::soimod},
    {"nbc", &Fet::nbc},
    {"nseg", &Fet::nseg, 1},
    {"pdbcp", &Fet::pdbcp},
    {"psbcp", &Fet::psbcp},
    {"agbcp", &Fet::agbcp},
    {"aebcp", &Fet::aebcp},
    {"vbsusr", &Fet::vbsusr},
    {"tnodeout", +[](Fet& fet, ParamValue& value) { ReadFlag(fet.tnodeout, value); }},
    {"rgatemod", &Fet::rgatemod},
};

// The position in this table is the `probe` number that Current gets, and `into` picks the case
// there, so a new probe needs a case of its own.
constexpr Probe kProbes[] = {{.label = "Id", .into = kDrain, .hasAc = false},
                             {.label = "Ig", .into = kGate, .hasAc = false},
                             {.label = "Ib", .into = kSubstrate, .hasAc = false},
                             {.label = "Is", .into = kSource, .hasAc = false}};

/// What an instance keeps of its last load, beside its record.
struct Loaded {
    B3soiStamp stamp;
    B3soiOperatingPoint point;
};

class B3soiDevice : public Device<Fet> {
public:
    B3soiDevice() : Device(kInstanceParams, B3soiModelParams()) {}

    size_t MostTerminals() const override { return 7; }
    /// A body tied ideally, or a contact that the card leaves out, is ground.
    bool ReturnsCurrentThroughGround() const override { return true; }

    void Setup(Circuit& circuit) override {
        for (B3soiModel& model : Models()) CompleteB3soiModel(model, circuit.nomTemp, circuit.log);
        loaded_.assign(Instances().size(), {});
        for (size_t i = 0; Fet & fet : Instances()) {
            SetupB3soiInstance(circuit, fet, const_cast<B3soiModel&>(*fet.model));
            // Takes the instance's nodes, so it has to follow the setup of the instance.
            loaded_[i++].stamp.Setup(circuit, fet.nodes);
        }
    }

    void Load(Circuit& circuit) override {
        for (size_t i = 0; Fet & fet : Instances()) {
            Loaded& loaded = loaded_[i++];
            LoadB3soi(circuit, fet, loaded.stamp, loaded.point);
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const Loaded& loaded : loaded_) loaded.stamp.AcLoad(circuit, loaded.point);
    }

    /// The step keeps the errors of the body's, the gate's and the drain's charges in bounds.
    void Truncate(Circuit& circuit, Real& step) override {
        for (const Fet& fet : Instances()) {
            for (const int charge : {kBodyCharge, kGateCharge, kDrainCharge}) {
                TruncationError(circuit, fet.stateSlot + charge, step);
            }
        }
    }

    void ConvTest(Circuit& circuit) override {
        for (size_t i = 0; const Fet& fet : Instances()) {
            // The index moves on before the skip below; otherwise the instances after one that is
            // off would be tested against a neighbour's slot.
            const Loaded& loaded = loaded_[i++];
            // Under `Init::Fix` an instance that is off is held at zero bias by MoveB3soiBias, so
            // its solution is not expected to agree yet.
            if (fet.off && circuit.init == Init::Fix) continue;
            if (!B3soiConverged(circuit, loaded.stamp, loaded.point)) {
                return circuit.NotConverged(fet);
            }
        }
    }

    /// An initial condition that the card does not give is that of the solution.
    void GetIc(Circuit& circuit) override {
        for (Fet& fet : Instances()) {
            const B3soiNodes& n = fet.nodes;
            const auto overSource = [&](Node node) {
                return circuit.rhsOld[node] - circuit.rhsOld[n.source];
            };
            // These are plain node differences without the polarity, as on the card;
            // AtJunctionStart applies the polarity when it reads them.
            fet.ic.vds.SetDefault(overSource(n.drain));
            fet.ic.vgs.SetDefault(overSource(n.gatePrime));
            fet.ic.vbs.SetDefault(overSource(n.body));
            fet.ic.ves.SetDefault(overSource(n.substrate));
            fet.ic.vps.SetDefault(overSource(n.bodyContact));
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (size_t i = 0; const Fet& fet : Instances()) {
            const Loaded& loaded = loaded_[i++];
            B3soiNoise(circuit, fet, loaded.stamp, loaded.point, noise);
        }
    }

    std::span<const Probe> Probes() const override { return kProbes; }

    void Temperature(Circuit& circuit) override {
        // Processes are built anew, one per model, when its first instance comes up. The map does
        // not move its elements as it grows, so a reference into one process outlasts the
        // insertion of the next. Clearing ends them, which is why `params` is set again for every
        // instance here.
        processes_.clear();
        for (Fet& fet : Instances()) {
            B3soiModel& model = const_cast<B3soiModel&>(*fet.model);
            auto [entry, made] = processes_.try_emplace(fet.model, circuit, model, ModelParams());
            fet.params = &entry->second.SizeOf(fet, fet, fet.soimod, fet.rgatemod, fet.values);
        }
    }

    bool IsNonlinear() const override { return true; }

    void ClearOffFlags() override {
        for (Fet& fet : Instances()) fet.off = false;
    }

private:
    Real Current(const Circuit&, const Fet& fet, int probe) const override {
        // The slot is found from the instance's offset in the contiguous array, so `fet` has to be
        // the element itself and not a copy.
        const B3soiOperatingPoint& point = loaded_[&fet - Instances().data()].point;
        switch (kProbes[probe].into) {
            case kDrain: return point.Into(kDrainNode, kDrainPrime);
            case kGate: return point.Into(kGateNode, kGatePrime) + point.into[kMidGate].value;
            case kSubstrate: return point.into[kSubstrateNode].value;
            default: return point.Into(kSourceNode, kSourcePrime);
        }
    }

    /// Each terminal's voltage by its own current; a node within the device takes in as much as
    /// it gives, so it adds nothing.
    Real Power(const Circuit& circuit, const Fet& fet) const override {
        const Loaded& loaded = loaded_[&fet - Instances().data()];
        Real power = 0;
        for (int slot = 0; slot < kAmbient; ++slot) {
            // This slot holds a temperature rise and a heat flow, whose product is no electrical
            // power.
            if (slot == kTemperatureNode) continue;
            power +=
                circuit.Voltage(loaded.stamp.NodeOf(Slot(slot))) * loaded.point.into[slot].value;
        }
        return power;
    }

    std::vector<Loaded> loaded_;
    std::unordered_map<const B3soiModel*, B3soiProcess> processes_;
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeB3soiDevice() {
    return std::make_unique<B3soiDevice>();
}

}  // namespace vorna::VORNA_SOLVER
