/*
 * Models a capacitor with optional series and parallel parasitics, as m equal devices in parallel.
 * Setup applies the model's scaling, makes a small load record for each instance in use, adds a
 * network where parasitics call for one, and reserves states. Temperature then writes the
 * capacitance and leakage into record and network, so it has to run before the first load. Load
 * and Truncate walk the records, while the small-signal, noise, power and energy methods rebuild
 * or copy a network through NetworkOf. Instances with m = 0 have no record, and the methods that
 * index the records have to skip them.
 */
#include "engine/devices/basic/capacitor.h"

#include "engine/core/device/device.h"
#include "engine/core/device/model_temperature.h"
#include "engine/devices/basic/capacitor_network.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct CapacitorModel : ThermalModel {
    Real areaCapacitance;
    Real sidewallCapacitance;
    // Stands in for a width that the instance does not give.
    Real defaultWidth;
    // Taken once from the length and once from the width.
    Real narrowing;
    // A value of 0 counts as not set, and Setup then uses 1.
    Real multiplier;
    Real scale;
    Real tc1, tc2;
    Real vc1, vc2;
};

// One card, which stands for m devices in parallel. The values here are those of a single device,
// and m enters when the network and the record are made.
struct Capacitor : InstanceOf<CapacitorModel> {
    Given<Real> capacitance;
    Given<Real> ic;
    Real m;
    Real length;
    Given<Real> width;
    Given<Real> rser, rpar, cpar, rlshunt;
    Real lser;
    Kelvin temp;
    std::vector<Real> tc;
    bool noiseless;

    int place;  ///< of its `LoadRecord`, unless m is 0
    /// Of all m in parallel, at the present temperature; null for a plain capacitor, whose record
    /// holds all that a load needs. A large circuit has millions of those.
    std::unique_ptr<CapacitorNetwork> network;

    NodePair Terminals() const { return {node[0], node[1]}; }
};

/// What a load needs of a capacitor. Large circuits consist mostly of plain capacitors, and their
/// speed depends on walking these small records instead of the instances.
struct LoadRecord {
    ConductanceStamp stamp;
    // The first of the states of this instance, copied here so that neither Load nor Truncate has
    // to touch the instance.
    int stateBase = 0;
    // Of all m in parallel, at the present temperature.
    Real capacitance = 0;
    // The parallel resistance and the leakage together. Only a plain capacitor uses it, since a
    // network holds the two itself.
    Real conductance = 0;
    CapacitorNetwork* network = nullptr;  ///< null for a plain capacitor
    Companion companion;                  ///< of the last load

    // The companion is kept even when the matrix is not loaded, because Current reads it
    // afterwards.
    [[gnu::always_inline]] void Load(Circuit& circuit, Real voltage, bool withMatrix) {
        if (network) {
            companion = network->Load(circuit, voltage);
        } else {
            companion = LoadCapacitance(circuit, stateBase, capacitance, voltage);
            companion.conductance += conductance;
        }
        stamp.Load(circuit, companion, withMatrix);
    }
};

constexpr Param<CapacitorModel> kModelParams[] = {
    {"cj", &CapacitorModel::areaCapacitance},
    {"cjsw", &CapacitorModel::sidewallCapacitance},
    {"defw", &CapacitorModel::defaultWidth, 1e-5},
    {"narrow", &CapacitorModel::narrowing},
    {"c", &CapacitorModel::multiplier},
    {"scale", &CapacitorModel::scale, 1},
    {"tc1", &CapacitorModel::tc1},
    {"tc2", &CapacitorModel::tc2},
    {"vc1", &CapacitorModel::vc1},
    {"vc2", &CapacitorModel::vc2},
    {"cap", Ignored::Flag},
};

// The default of 1 for m matters, as an m of 0 leaves the device out.
constexpr Param<Capacitor> kInstanceParams[] = {
    {"capacitance", &Capacitor::capacitance},
    {"ic", &Capacitor::ic},
    {"m mfact mfactor", &Capacitor::m, 1},
    {"l", &Capacitor::length},
    {"w", &Capacitor::width},
    {"rser", &Capacitor::rser},
    {"lser", &Capacitor::lser},
    {"rpar", &Capacitor::rpar},
    {"cpar", &Capacitor::cpar},
    {"rlshunt", &Capacitor::rlshunt},
    {"temp", &Capacitor::temp},
    {"tc", &Capacitor::tc},
    {"noiseless", &Capacitor::noiseless},
    {"v irms mtbf pppkg", Ignored::Number},
    {"mfg pn type", Ignored::Text},
};

/// Series parasitics would leave the terminals open to very fast edges, so a small part of the
/// capacitance is moved across them, unless the card says cpar=0.
void EnsureMinimumShunt(Circuit& circuit, Capacitor& capacitor) {
    const Real ratio = circuit.options.hacks.minimumShuntCapacitanceRatio;
    const bool hasSeries = capacitor.rser != 0 || capacitor.lser != 0;
    const bool declined = capacitor.cpar.given && capacitor.cpar == 0;
    const Real least = ratio * capacitor.capacitance;
    // A ratio of zero or less turns the shunt off. A cpar that is already large enough is left as
    // it is.
    if (ratio <= 0 || !hasSeries || declined || capacitor.cpar >= least) return;

    // What cpar gains the main capacitance loses, so their sum stays the same. With a ratio of
    // 0.01, 100 pF and a cpar of 0.4 pF, the least is 1 pF, and 99.4 pF remain. The subtraction
    // has to come first, while cpar still holds its old value.
    capacitor.capacitance.value -= least - capacitor.cpar;
    capacitor.cpar.Give(least);
    circuit.log.LogPrintf("%s: increased Cpar to %g\n", DisplayInstanceName(capacitor.name), least);
}

/// Of one of the m devices, dT above the nominal temperature.
Real UnitCapacitance(const Capacitor& capacitor, Real dT) {
    const CapacitorModel& model = *capacitor.model;
    // With tc1 = 0.001, tc2 = 0 and dT = 50 the factor is 1.05. The instance's own tc polynomial
    // multiplies this for a given capacitance, so both sets of coefficients apply together.
    const Real factor = 1 + dT * (model.tc1 + dT * model.tc2);
    if (capacitor.capacitance.given) {
        return factor * capacitor.capacitance * TemperaturePolynomial(capacitor.tc, dT);
    }
    // With l = 10 µm, w = 5 µm and narrow = 1 µm the plate is 9 µm by 4 µm: an area of 36 µm² and
    // a perimeter of 26 µm.
    const Real length = capacitor.length - model.narrowing;
    const Real width = capacitor.width.Or(model.defaultWidth) - model.narrowing;
    // A card with neither a capacitance nor a length ends here when narrow is 0, since the product
    // is then 0.
    if (length * width <= 0) {
        FatalError("Missing capacitance value for \"%s\"", DisplayInstanceName(capacitor.name));
    }
    return 2 * model.sidewallCapacitance * (length + width) +
           factor * model.areaCapacitance * length * width;
}

/// All but the capacitance and the leakage, which depend on temperature.
CapacitorNetwork ParasiticsOf(const Capacitor& capacitor) {
    // Must not be 0, because the series elements are divided by it. Callers test for this first.
    const Real m = capacitor.m;
    const auto conductanceOf = [m](Real resistance) {
        // A resistance of 0 means that the resistor is absent, not that it is a short. Two devices
        // of 1 kΩ in parallel give 2 mS.
        return resistance != 0 ? m / resistance : 0;
    };
    return {.vc1 = capacitor.model->vc1,
            .vc2 = capacitor.model->vc2,
            .seriesResistance = capacitor.rser / m,
            .seriesInductance = capacitor.lser / m,
            .inductorShunt = conductanceOf(capacitor.rlshunt),
            .parallelCapacitance = capacitor.cpar * m,
            .parallelConductance = conductanceOf(capacitor.rpar),
            .stateBase = capacitor.stateBase};
}

void RecordTopology(Topology& topology, const Capacitor& capacitor) {
    // Only a parallel resistor joins the two nodes for direct current. Without one, each node is
    // recorded by itself.
    if (capacitor.rpar != 0) return topology.RecordConnection(capacitor.node[0], capacitor.node[1]);
    topology.RecordSingleConnection(capacitor.node[0]);
    topology.RecordSingleConnection(capacitor.node[1]);
}

bool IsNoiseGenerator(const Circuit& circuit, const Capacitor& capacitor) {
    if (capacitor.noiseless) return false;
    // In a stepped run the answer rests on which resistances the card gives, not on their values
    // or on m. A device with m = 0 can therefore pass, and NetworkOf has to cope with it.
    if (circuit.stepped) {
        return capacitor.rpar.given || capacitor.rser.given || capacitor.rlshunt.given;
    }
    // A resistor across the inductor carries no current if there is no inductance, as the inductor
    // then shorts it.
    const bool shuntCarriesCurrent = capacitor.rlshunt != 0 && capacitor.lser != 0;
    return capacitor.m != 0 && (capacitor.rpar != 0 || capacitor.rser != 0 || shuntCarriesCurrent);
}

class CapacitorDevice final : public Device<Capacitor> {
    // An instance with m = 0 never gets a place, so loops that index records_ by it go through
    // this filter.
    auto Active() {
        return std::views::filter(Instances(), [](const Capacitor& c) { return c.m != 0; });
    }

public:
    CapacitorDevice()
        : Device(kInstanceParams, {kModelParams, kModelTemperatureParams<CapacitorModel>}) {}

    void Setup(Circuit& circuit) override {
        records_.reserve(records_.size() + Instances().size());
        for (Capacitor& capacitor : Instances()) {
            const CapacitorModel& model = *capacitor.model;
            // This has to precede Connect, which sizes the minimum shunt as a share of the scaled
            // capacitance. The stored value itself changes.
            capacitor.capacitance.value *=
                model.scale * (model.multiplier != 0 ? model.multiplier : 1);
            if (capacitor.m != 0) Connect(circuit, capacitor);

            // Connect has decided by now whether there is a network, which determines the number
            // of states. An instance with m = 0 has none and still takes two.
            const int states = capacitor.network ? CapacitorNetwork::kStates : 2;
            capacitor.stateBase = circuit.ReserveStates(states, capacitor);
            // The network was made before the states were reserved, so the base that it copied
            // then is out of date.
            if (capacitor.network) capacitor.network->stateBase = capacitor.stateBase;
        }
    }

    void Temperature(Circuit& circuit) override {
        for (Capacitor& capacitor : Active()) {
            const CapacitorModel& model = *capacitor.model;
            const Real dT = model.InstanceTemperature(circuit, capacitor.temp) -
                            model.NominalTemperature(circuit);
            const Real capacitance = capacitor.m * UnitCapacitance(capacitor, dT);
            // The leakage is gmin for each farad: a gmin of 1e-12 and 1 µF give 1e-18 S. The floor
            // keeps a negative capacitance from making a negative conductance.
            const Real leakage = std::max<Real>(circuit.options.gmin * capacitance, 0);

            LoadRecord& record = records_[capacitor.place];
            record.stateBase = capacitor.stateBase;
            record.capacitance = capacitance;
            record.conductance = ParasiticsOf(capacitor).parallelConductance + leakage;
            // The instance keeps ownership. The pointer stays good if the instance moves, because
            // the network is on the heap.
            record.network = capacitor.network.get();
            if (record.network) {
                // Setup left these two values out of the network, as they follow the temperature.
                record.network->capacitance = capacitance;
                record.network->leakage = leakage;
            }
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Capacitor& capacitor : Instances()) {
            capacitor.ic.SetDefault(circuit.Voltage(capacitor.Terminals()));
        }
    }

    bool IsNonlinear() const override {
        // Networks come from Setup, so the answer means something only after it.
        return std::ranges::any_of(Instances(), [](const Capacitor& capacitor) {
            return capacitor.network && capacitor.network->IsNonlinear();
        });
    }
    bool HasSteadyMatrix() const override { return !IsNonlinear(); }

    void Load(Circuit& circuit) override {
        if (circuit.AtInitialConditionPoint()) {
            // The instance's ic takes the place of the present node voltage. The records do not
            // hold it, so this branch walks the instances instead.
            for (Capacitor& capacitor : Active())
                records_[capacitor.place].Load(circuit, capacitor.ic, circuit.loadsMatrix);
        } else if (circuit.loadsMatrix) {
            LoadRecords<true>(circuit);
        } else {
            LoadRecords<false>(circuit);
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const LoadRecord& record : records_) {
            if (record.network) {
                record.network->Truncate(circuit, step);
            } else {
                TruncationError(circuit, record.stateBase, step);
            }
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const Capacitor& capacitor : Active()) {
            records_[capacitor.place].stamp.Add(NetworkOf(capacitor).Admittance(circuit.omega));
        }
    }

    /// Any network of resistors and reactances makes the noise of the real part of its admittance.
    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Capacitor& capacitor : Instances()) {
            if (!IsNoiseGenerator(circuit, capacitor)) continue;
            // For 1 kΩ in series with 1 nF at 1e6 rad/s, the admittance is (0.5 + 0.5j) mS, so the
            // noise is that of 0.5 mS.
            const Real conductance =
                NetworkOf(capacitor).Admittance(kTwoPi * noise.frequency).real();
            noise.Add(capacitor,
                      ThermalNoise(circuit, capacitor.node[0], capacitor.node[1], conductance));
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

private:
    void Connect(Circuit& circuit, Capacitor& capacitor) {
        RecordTopology(circuit.topology, capacitor);
        // This may raise cpar, so it has to come before ParasiticsOf reads it. A capacitor without
        // cpar on its card can get one here.
        EnsureMinimumShunt(circuit, capacitor);
        if (CapacitorNetwork network = ParasiticsOf(capacitor); !network.IsPlain()) {
            capacitor.network = std::make_unique<CapacitorNetwork>(network);
        }
        // An index is kept rather than a pointer, because records_ may move its elements as it
        // grows.
        capacitor.place = static_cast<int>(records_.size());
        // Only the stamp is set here. Temperature fills in the remaining values that a load needs.
        records_.push_back({{circuit, capacitor.node[0], capacitor.node[1]}});
    }

    Real Current(const Circuit& circuit, const Capacitor& capacitor, int) const override {
        if (capacitor.m == 0) return 0;
        // Uses the companion of the last load at the present voltage, so a load must have come
        // before.
        return records_[capacitor.place].companion.CurrentAt(
            circuit.Voltage(capacitor.Terminals()));
    }

    Complex AcCurrent(const Circuit& circuit, const Capacitor& capacitor, int) const override {
        return NetworkOf(capacitor).Admittance(circuit.omega) *
               circuit.AcVoltage(capacitor.Terminals());
    }

    Real Power(const Circuit& circuit, const Capacitor& capacitor) const override {
        return NetworkOf(capacitor).Dissipation(circuit, circuit.Voltage(capacitor.Terminals()));
    }

    Real Energy(const Circuit& circuit, const Capacitor& capacitor) const override {
        return NetworkOf(capacitor).Energy(circuit, circuit.Voltage(capacitor.Terminals()));
    }

    /// That of a plain capacitor is made from its record, and one that is left out has none.
    CapacitorNetwork NetworkOf(const Capacitor& capacitor) const {
        if (capacitor.network) return *capacitor.network;
        // This test has to come before the lines below, which divide by m and index the records by
        // a place that such an instance lacks.
        if (capacitor.m == 0) return {};
        CapacitorNetwork plain = ParasiticsOf(capacitor);
        plain.capacitance = records_[capacitor.place].capacitance;
        return plain;
    }

    /// The loop is made once for each value of `kWithMatrix`, which the records then need not
    /// test one by one.
    template <bool kWithMatrix>
    void LoadRecords(Circuit& circuit) {
        for (LoadRecord& record : records_) {
            record.Load(circuit, circuit.Voltage(record.stamp.Nodes()), kWithMatrix);
        }
    }

    // One for each instance whose m is not 0, in the order of Setup, and indexed by the instance's
    // place. Removing or reordering elements would break those indices.
    std::vector<LoadRecord> records_;
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeCapacitorDevice() {
    return std::make_unique<CapacitorDevice>();
}

}  // namespace vorna::VORNA_SOLVER
