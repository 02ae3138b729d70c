/*
 * Works out the conductance of each resistor at its own temperature and adds it to the circuit
 * matrix. `Setup` gives every instance whose m is not 0 a `LoadRecord`, `Temperature` fills in the
 * conductance, and the loads then walk the records without touching the instances. Currents, noise
 * and ports read the same conductance back through `place`. So `Setup` has to come before
 * `Temperature`, and `Temperature` before anything that loads or measures.
 */
#include "engine/devices/basic/resistor.h"

#include "engine/core/device/device.h"
#include "engine/core/device/model_temperature.h"

namespace vorna::VORNA_SOLVER {
namespace {

struct ResistorModel : ThermalModel {
    Real sheetResistance;
    Real narrowing;
    Real defaultWidth;
    Real scale;
    Real tc1, tc2, tce;
};

struct Resistor : InstanceOf<ResistorModel> {
    Real m;
    int place;  ///< of its `LoadRecord`, unless m is 0
    bool noiseless;

    Given<Real> resistance;
    Real length;
    Given<Real> width;
    Kelvin temp;
    Given<std::vector<Real>> tc;
    Given<Real> tc1, tc2;
    Real tce;

    NodePair Terminals() const { return {node[0], node[1]}; }
};

/// What a load needs of a resistor. Large circuits consist mostly of resistors, and their speed
/// depends on walking these small records instead of the instances.
struct LoadRecord {
    TransconductanceStamp stamp;
    Real conductance = 0;  ///< of all m in parallel, at the present temperature
};

// The numbers are read just to be dropped: `dw` and `tc` on a model have no effect beyond the
// notice.
void IgnoreWithNotice(ParamValue& value, const char* notice) {
    value.Vector();
    value.Log().LogPrintf("%s", notice);
}

constexpr Param<ResistorModel> kModelParams[] = {
    {"rsh", &ResistorModel::sheetResistance},
    {"narrow", &ResistorModel::narrowing},
    {"defw", &ResistorModel::defaultWidth, 1e-5},
    {"r", &ResistorModel::scale},
    {"tc1", &ResistorModel::tc1},
    {"tc2", &ResistorModel::tc2},
    {"tce", &ResistorModel::tce},
    {"res", Ignored::Flag},
    {"dev", Ignored::Number},
    {"dw", [](ResistorModel&,
              ParamValue& value) { IgnoreWithNotice(value, "Ignoring RES parameter DW\n"); }},
    {"tc", [](ResistorModel&,
              ParamValue& value) { IgnoreWithNotice(value, "Ignoring RES parameter TC\n"); }},
};

constexpr Param<Resistor> kInstanceParams[] = {
    {"resistance", &Resistor::resistance},
    {"m mfact mfactor", &Resistor::m, 1},
    {"l", &Resistor::length},
    {"w", &Resistor::width},
    {"temp", &Resistor::temp},
    {"tc", &Resistor::tc},
    {"tc1", &Resistor::tc1},
    {"tc2", &Resistor::tc2},
    {"tce", &Resistor::tce},
    {"noiseless", &Resistor::noiseless},
    {"tol pwr", Ignored::Number},
    {"mfg pn", Ignored::Text},
};

// A given resistance wins over the geometry and is multiplied by the model's `r`, where 0 counts
// as 1. Otherwise the sheet resistance is multiplied by length over width, with the narrowing
// taken off both: rsh 100, l 21u, w 5u and narrow 1u give 100 * 20 / 4 = 500 ohms.
Real NominalResistance(const Resistor& resistor) {
    const ResistorModel& model = *resistor.model;
    if (resistor.resistance.given)
        return resistor.resistance * (model.scale != 0 ? model.scale : 1);
    if (model.sheetResistance == 0 || resistor.length == 0) {
        FatalError("Missing resistance value for \"%s\"", DisplayInstanceName(resistor.name));
    }
    const Real width = resistor.width.Or(model.defaultWidth);
    return model.sheetResistance * (resistor.length - model.narrowing) / (width - model.narrowing);
}

/// By how much the resistance has grown at dT above the nominal temperature.
Real TemperatureFactor(const Resistor& resistor, Real dT) {
    const ResistorModel& model = *resistor.model;
    // With tc1 = 0.001, tc2 = 0 and dT = 50 this is 1.05.
    Real own = 1 + dT * (resistor.tc1 + dT * resistor.tc2);
    // The vector form replaces the polynomial of `tc1` and `tc2`, and is looked at only beside a
    // given resistance. Giving both forms there is an error, as neither has precedence.
    if (resistor.tc.given && resistor.resistance.given) {
        if (resistor.tc1.given || resistor.tc2.given) {
            FatalError("%s: Either specify resistor instance tc as a vector or tc1 and tc2",
                       DisplayInstanceName(resistor.name));
        }
        own = TemperaturePolynomial(*resistor.tc, dT);
    }
    // The exponential coefficients of instance and model add up, while their polynomials multiply,
    // so neither overrides the other. A sum of 1 at dT = 10 gives 1.01^10, about 1.105.
    const Real percent = (resistor.tce + model.tce) * dT;
    return own * (1 + dT * (model.tc1 + dT * model.tc2)) * std::pow(Real{1.01L}, percent);
}

class ResistorDevice final : public Device<Resistor> {
public:
    ResistorDevice()
        : Device(kInstanceParams, {kModelParams, kModelTemperatureParams<ResistorModel>}) {}

    void Setup(Circuit& circuit) override {
        records_.reserve(records_.size() + Instances().size());
        for (Resistor& resistor : Instances()) {
            // Without a record the resistor stays out of the matrix and the topology. Its `place`
            // is then not set here, so it must not be used as an index before m is tested.
            if (resistor.m == 0) continue;
            circuit.topology.RecordConnection(resistor.node[0], resistor.node[1]);
            resistor.place = static_cast<int>(records_.size());
            // A conductance is a transconductance controlled by the voltage across its own
            // terminals, hence the same pair twice. The value stays 0 until `Temperature` runs.
            records_.push_back({{circuit, resistor.Terminals(), resistor.Terminals()}});
        }
    }

    void Temperature(Circuit& circuit) override {
        for (Resistor& resistor : Instances()) {
            const ResistorModel& model = *resistor.model;
            const Real dT = model.InstanceTemperature(circuit, resistor.temp) -
                            model.NominalTemperature(circuit);
            const Real resistance = TemperatureFactor(resistor, dT) * NominalResistance(resistor);
            // This guards the division below, but also stops a resistor whose m is 0. A negative
            // resistance passes and gives a negative conductance.
            if (resistance == 0) {
                FatalError("%s: Resistance must not be zero.", DisplayInstanceName(resistor.name));
            }
            // For m = 2 and 1000 ohms the record holds 0.002.
            if (resistor.m != 0) records_[resistor.place].conductance = resistor.m / resistance;
        }
    }

    bool IsMemoryless() const override { return true; }
    bool HasSteadyMatrix() const override { return true; }

    void Load(Circuit& circuit) override {
        // A resistor adds nothing to the right-hand side, so there is no work when the matrix is
        // not being loaded.
        if (circuit.loadsMatrix) AcLoad(circuit);
    }

    void AcLoad(Circuit&) override {
        for (const LoadRecord& record : records_) record.stamp.Add(record.conductance);
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Resistor& resistor : Instances()) {
            if (resistor.noiseless) continue;
            noise.Add(resistor, ThermalNoise(circuit, resistor.node[0], resistor.node[1],
                                             Conductance(resistor)));
        }
    }

    std::span<const Probe> Probes() const override { return kTwoTerminalProbes; }

private:
    Real Current(const Circuit& circuit, const Resistor& resistor, int) const override {
        return Conductance(resistor) * circuit.Voltage(resistor.Terminals());
    }

    Complex AcCurrent(const Circuit& circuit, const Resistor& resistor, int) const override {
        return Conductance(resistor) * circuit.AcVoltage(resistor.Terminals());
    }

    std::optional<Port> AsPort(const Resistor& resistor) const override {
        return Port{.kind = Port::Kind::Resistor,
                    .nodes = {resistor.node[0], resistor.node[1]},
                    .resistance = 1 / Conductance(resistor)};
    }

    /// Its load record holds it, unless m is 0.
    Real Conductance(const Resistor& resistor) const {
        return resistor.m != 0 ? records_[resistor.place].conductance : 0;
    }

    std::vector<LoadRecord> records_;
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeResistorDevice() {
    return std::make_unique<ResistorDevice>();
}

}  // namespace vorna::VORNA_SOLVER
