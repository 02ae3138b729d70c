/*
 * Presents the BSIM4 transistor to the simulator as a device type, with the tables that map a
 * card's parameters and the probed terminal currents. Setup completes the models before their
 * instances. Temperature must follow it, and builds the process data from which each instance is
 * prepared. Loading, convergence, step control, small-signal analysis and noise then walk the
 * instances, and leave most of the physics to routines that take one transistor.
 */
#include "engine/devices/bsim4/bsim4.h"

#include <unordered_map>

#include "engine/core/device/device.h"
#include "engine/devices/bsim4/load.h"
#include "engine/devices/bsim4/setup.h"
#include "engine/devices/semiconductor/mosfet/parts/terminal_network.h"

namespace vorna::VORNA_SOLVER {
namespace {

using namespace bsim;
using Fet = Bsim4Instance;

// The `ic` entry takes a list, so it has a reader instead of a field. The unary plus turns its
// lambda, which captures nothing, into a plain function pointer.
constexpr Param<Fet> kInstanceParams[] = {
    {"l", &Fet::l, 5e-6},
    {"w", &Fet::w, 5e-6},
    {"nf", &Fet::nf},
    {"sa", &Fet::sa},
    {"sb", &Fet::sb},
    {"sd", &Fet::sd},
    {"min", &Fet::min},
    {"ad", &Fet::ad},
    {"as", &Fet::as},
    {"pd", &Fet::pd},
    {"ps", &Fet::ps},
    {"nrd", &Fet::nrd},
    {"nrs", &Fet::nrs},
    {"off", &Fet::off},
    {"rbdb", &Fet::rbdb},
    {"rbsb", &Fet::rbsb},
    {"rbpb", &Fet::rbpb},
    {"rbps", &Fet::rbps},
    {"rbpd", &Fet::rbpd},
    {"trnqsmod", &Fet::trnqsmod},
    {"acnqsmod", &Fet::acnqsmod},
    {"rbodymod", &Fet::rbodymod},
    {"rgatemod", &Fet::rgatemod},
    {"geomod", &Fet::geomod},
    {"rgeomod", &Fet::rgeomod},
    {"ic", +[](Fet& fet, ParamValue& value) { fet.ReadInitialConditions(value, 3); }},
    {"m", &Fet::m},
};

// The order matters: `AcCurrent` and `Current` are given an index into this table, so that probe
// 2, `Ib`, reads the current into the bulk.
constexpr Probe kProbes[] = {{.label = "Id", .into = mos::kDrain},
                             {.label = "Ig", .into = mos::kGate},
                             {.label = "Ib", .into = mos::kBulk},
                             {.label = "Is", .into = mos::kSource}};

class Bsim4DeviceType : public Device<Fet> {
public:
    Bsim4DeviceType() : Device(kInstanceParams, Bsim4ModelParams()) {}

    void Setup(Circuit& circuit) override {
        for (Model& model : Models()) CompleteModel(model, circuit.nomTemp, circuit.log);
        for (Fet& fet : Instances()) SetupInstance(circuit, fet);
    }

    void Temperature(Circuit& circuit) override {
        // `try_emplace` leaves an existing entry alone, so without this a second temperature would
        // keep the processes of the first.
        processes_.clear();
        // A model at the temperature, then its instances, so that each model's warnings come
        // together.
        std::unordered_map<const Model*, std::vector<Fet*>> instancesOf;
        for (Fet& fet : Instances()) instancesOf[fet.model].push_back(&fet);
        for (Model& model : Models()) {
            Bsim4Process& process =
                processes_.try_emplace(&model, circuit, model, ModelParams()).first->second;
            // For a model that no transistor uses, the lookup creates an empty list, and the loop
            // does nothing.
            for (Fet* fet : instancesOf[&model]) PrepareInstance(circuit, process, *fet);
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Fet& fet : Instances()) fet.CompleteInitialConditions(circuit, OuterNodes(fet));
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Fet& fet : Instances()) LoadInstance(circuit, fet);
    }

    void ConvTest(Circuit& circuit) override {
        for (const Fet& fet : Instances()) {
            // While `init` is `Fix`, a transistor marked off is not tested, so it cannot hold up
            // convergence.
            if (circuit.init == Init::Fix && fet.off) continue;
            // The first transistor that fails ends the walk, and is the one reported.
            if (!InstanceConverged(circuit, fet)) return circuit.NotConverged(fet);
        }
    }

    // This overwrites the field that the `off` parameter fills, after which `ConvTest` skips no
    // transistor.
    void ClearOffFlags() override {
        for (Fet& fet : Instances()) fet.off = false;
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const Fet& fet : Instances()) {
            for (int i = 0; i < kChargeCount; ++i) {
                // The channel's equilibrium charge only drives the deficit, which is checked.
                if (fet.charged[i] && i != kChannelCharge) {
                    TruncationError(circuit, fet.charges[i].slot, step);
                }
            }
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const Fet& fet : Instances()) {
            fet.VisitAcFlows(circuit, [&](const NonlinearStamp<4>& stamp, Bsim4Node, Bsim4Node,
                                          const Bsim4Flow& current, const Bsim4Flow& charge) {
                stamp.AcLoad(circuit, current, charge, fet.m);
            });
            // These are stamped apart from the flows, so `m` has to be applied here too: with `m`
            // = 3, a conductance of 0.01 S adds 0.03 S.
            for (const Bsim4Resistor& resistor : fet.resistors) {
                resistor.stamp.Add(fet.m * resistor.conductance);
            }
            // The charge node takes no part in a small-signal analysis, but must not leave the
            // matrix singular.
            if (fet.trnqsmod != 0) fet.chargeDiagonal->real += 1;
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Fet& fet : Instances()) Bsim4Noise(circuit, fet, noise);
    }

    std::span<const Probe> Probes() const override { return kProbes; }

    std::optional<OpTable> OperatingPointTable(const Circuit& circuit) const override {
        return Bsim4OpTable(circuit, Instances());
    }

private:
    Complex AcCurrent(const Circuit& circuit, const Fet& fet, int probe) const override {
        return fet.AcCurrent(circuit, kProbes[probe].into);
    }

    Real Current(const Circuit& circuit, const Fet& fet, int probe) const override {
        return fet.Current(circuit, kProbes[probe].into);
    }

    // Keyed by the model's address. Growth of the map does not move its elements, so a reference
    // to a process holds until `Temperature` clears them.
    std::unordered_map<const Model*, Bsim4Process> processes_;
};

}  // namespace

// The class is local to this source, so other code can create one only through here; the caller
// owns the result.
std::unique_ptr<DeviceDescriptor> MakeBsim4Device() {
    return std::make_unique<Bsim4DeviceType>();
}

}  // namespace vorna::VORNA_SOLVER
