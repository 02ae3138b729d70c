/*
 * Connects the bipolar transistor to the simulator's device interface. It walks over models and
 * instances, leaves the physics of setup, scaling, loading and convergence to the instance, and
 * works out noise, operating point and power from what the instance holds. Models are completed
 * before any instance is set up, and loading must come before the reports, which read the
 * currents, charges and slopes of the last evaluation. Instances with m = 0 get states but are
 * neither set up, scaled nor loaded.
 */
#include "engine/devices/semiconductor/bipolar/bipolar.h"

#include "engine/core/device/device.h"
#include "engine/devices/semiconductor/bipolar/bipolar_instance.h"
#include "engine/devices/semiconductor/shared/iteration.h"
#include "engine/devices/semiconductor/shared/reporting.h"

namespace vorna::VORNA_SOLVER {
namespace {

using enum Bipolar::Terminal;

constexpr Param<Bipolar> kInstanceParams[] = {
    {"area", &Bipolar::area, 1},
    {"m", &Bipolar::m, 1},
    {"icvbe", &Bipolar::icVbe},
    {"icvce", &Bipolar::icVce},
    {"ic", ReadInitialVoltages<Bipolar, &Bipolar::icVbe, &Bipolar::icVce>},
    {"temp", &Bipolar::temp},
    {"off", &Bipolar::off},
};

// `probe` must be an index into kBipolarProbes; the terminal comes from the entry, not from the
// index itself.
Bipolar::Terminal TerminalOf(int probe) {
    return static_cast<Bipolar::Terminal>(kBipolarProbes[probe].into);
}

void AddNoise(const Circuit& circuit, const Bipolar& bjt, NoiseData& noise) {
    // Shot and flicker noise act between the inner nodes, which Setup has put into the control
    // pairs.
    const auto [base, emitter] = bjt.controls[Bipolar::kVbe];
    const Node collector = bjt.controls[Bipolar::kVbc].negative;
    // The branches hold the currents of one device, hence the factor m. The base-collector current
    // leaves through the collector, so it is subtracted here and added to the base current.
    const Real ic = bjt.m * (bjt.transport.current.value - bjt.baseCollector.current.value);
    const Real ib = bjt.m * (bjt.baseEmitter.current.value + bjt.baseCollector.current.value);
    noise.Add(bjt, ".rc",
              ThermalNoise(circuit, bjt.node[kCollector], collector, bjt.collector.Conductance()));
    noise.Add(bjt, ".rb", bjt.base.Noise(circuit));
    noise.Add(bjt, ".re", bjt.emitter.Noise(circuit));
    noise.Add(bjt, ".sic", ShotNoise(circuit, collector, emitter, ic));
    noise.Add(bjt, ".sib", ShotNoise(circuit, base, emitter, ib));
    noise.Add(
        bjt, ".fib",
        FlickerNoise(circuit, noise, {base, emitter}, ib, bjt.model->kf, bjt.model->af, bjt.m));
    noise.AddTotal(bjt);
}

/// The small-signal values are those of one of the m devices.
std::vector<Real> OperatingPointOf(const Circuit& circuit, const Bipolar& bjt) {
    const Real ib = bjt.TerminalCurrent(circuit, kBase);
    const Real ic = bjt.TerminalCurrent(circuit, kCollector);
    const Real vbe = circuit.Voltage(bjt.node[kBase], bjt.node[kEmitter]);
    const Real vbc = circuit.Voltage(bjt.node[kBase], bjt.node[kCollector]);
    const Real vce = circuit.Voltage(bjt.node[kCollector], bjt.node[kEmitter]);
    // The transport current depends on vbe and vbc. At fixed vbe a rise of vce lowers vbc by as
    // much, hence the minus; at fixed vce both move together, so gm is the sum of the two slopes.
    // Slopes of 0.0401 and -0.0001 give go = 0.0001 and gm = 0.04.
    const Real go = -bjt.transport.current.partials[1];
    const Real gm = bjt.transport.current.partials[0] - go;
    const Real gpi = bjt.baseEmitter.current.partials[0];
    const Real rx = bjt.baseResistance != 0 ? bjt.baseResistance : kInfinity;
    // Each capacitance is the slope of a charge by its own junction voltage; the slope of the
    // emitter charge by vbc is left out.
    const Real cbe = bjt.baseEmitter.charge.partials[0];
    const Real cbc = bjt.baseCollector.charge.partials[1];
    const Real cjs = bjt.substrate.charge.partials[0];
    const Real cbx = bjt.outerBaseCollector.charge.partials[0];
    // Solves |gm / (gpi + jwC)| = 1 for the frequency, with C the sum of the three base
    // capacitances. The absolute value keeps the root real where gpi exceeds gm.
    const Real ft = std::sqrt(std::abs(gm * gm - gpi * gpi)) / (kTwoPi * (cbe + cbc + cbx));
    return {ib, ic,     vbe, vbc, vce, ic / ib,  gm,  1 / gpi,
            rx, 1 / go, cbe, cbc, cjs, gm / gpi, cbx, ft};
}

class BipolarDevice final : public Device<Bipolar> {
public:
    BipolarDevice() : Device(kInstanceParams, BipolarModelParams()) {}

    void Setup(Circuit& circuit) override {
        for (BipolarModel& model : Models()) model.Complete(circuit);
        for (Bipolar& bjt : Instances()) {
            // Reserved for m = 0 as well, since Truncate goes through all instances and needs
            // their slots.
            bjt.stateBase = circuit.ReserveStates(Bipolar::kStateCount, bjt);
            if (bjt.m != 0) bjt.Setup(circuit);
        }
    }

    void Temperature(Circuit& circuit) override {
        for (Bipolar& bjt : Instances()) {
            // A false result means that the collector resistance came out unusable. Clearing rc in
            // the model keeps its other instances from logging the same message, and rc stays zero
            // for later temperatures.
            if (bjt.m != 0 && !bjt.ScaleToTemperature(circuit)) ForgetCollectorResistance(bjt);
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Bipolar& bjt : Instances()) {
            bjt.icVbe.SetDefault(circuit.Voltage(bjt.node[kBase], bjt.node[kEmitter]));
            bjt.icVce.SetDefault(circuit.Voltage(bjt.node[kCollector], bjt.node[kEmitter]));
        }
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Bipolar& bjt : Instances()) {
            if (bjt.m != 0) bjt.Load(circuit);
        }
    }

    void ConvTest(Circuit& circuit) override {
        for (const Bipolar& bjt : Instances()) {
            // A device held off is not evaluated at the solution's voltages, so comparing its
            // currents would prove nothing.
            if (IsHeldOff(circuit, bjt.off)) continue;
            // One failing instance is enough to go on iterating, so the rest are not tested.
            if (!bjt.CurrentsHold(circuit, circuit.rhs)) return circuit.NotConverged(bjt);
        }
    }

    void ClearOffFlags() override {
        for (Bipolar& bjt : Instances()) bjt.off = false;
    }

    void Truncate(Circuit& circuit, Real& step) override {
        // The charge of the outer base-collector junction takes no part in the control of the
        // step.
        for (const Bipolar& bjt : Instances()) {
            for (const int charge :
                 {Bipolar::kEmitterCharge, Bipolar::kCollectorCharge, Bipolar::kSubstrateCharge}) {
                TruncationError(circuit, bjt.stateBase + charge, step);
            }
            // Without the layer EvaluateEpitaxy is not run, so its two slots hold no charges to
            // judge.
            if (!bjt.model->HasEpitaxialLayer()) continue;
            TruncationError(circuit, bjt.stateBase + Bipolar::kInnerEpitaxialCharge, step);
            TruncationError(circuit, bjt.stateBase + Bipolar::kOuterEpitaxialCharge, step);
        }
    }

    void AddStoredCharges(std::vector<int>& slots) const override {
        for (const Bipolar& bjt : Instances()) {
            if (bjt.m == 0) continue;
            // Only charges with a transit time are listed: tf for the emitter, tr for the
            // collector. A model with both at zero adds nothing.
            if (bjt.model->tf != 0) slots.push_back(bjt.stateBase + Bipolar::kEmitterCharge);
            if (bjt.model->tr != 0) slots.push_back(bjt.stateBase + Bipolar::kCollectorCharge);
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const Bipolar& bjt : Instances()) {
            if (bjt.m != 0) bjt.AcLoad(circuit);
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Bipolar& bjt : Instances()) AddNoise(circuit, bjt, noise);
    }

    std::span<const Probe> Probes() const override { return kBipolarProbes; }

    bool CarriesCurrentAt(int index, int probe) const override {
        const Bipolar& bjt = Instances()[index];
        // The other terminals count as carrying current even at m = 0; the substrate needs both a
        // device and a junction.
        return TerminalOf(probe) != kSubstrate || (bjt.m != 0 && bjt.model->HasSubstrateJunction());
    }

    /// Without a substrate junction the substrate touches nothing inside.
    bool ConductsAt(int index, int terminal) const override {
        return terminal != kSubstrate || Instances()[index].model->HasSubstrateJunction();
    }

    std::optional<OpTable> OperatingPointTable(const Circuit& circuit) const override {
        // The labels must stay in step with the sixteen values of OperatingPointOf, which are
        // matched by position alone.
        OpTable table{.kind = OpTableKind::Bipolar,
                      .title = "Bipolar Transistors",
                      .labelWidth = 7,
                      .labels = {"Ib:", "Ic:", "Vbe:", "Vbc:", "Vce:", "BetaDC:", "Gm:", "Rpi:",
                                 "Rx:", "Ro:", "Cbe:", "Cbc:", "Cjs:", "BetaAC:", "Cbx:", "Ft:"}};
        for (const Bipolar& bjt : Instances())
            AddColumn(table, bjt, OperatingPointOf(circuit, bjt));
        return table;
    }

private:
    // Finds the model by its address among the device's own, which can be changed here.
    void ForgetCollectorResistance(const Bipolar& bjt) {
        for (BipolarModel& model : Models()) {
            if (&model == bjt.model) model.rc = 0;
        }
    }

    Real Current(const Circuit& circuit, const Bipolar& bjt, int probe) const override {
        return bjt.TerminalCurrent(circuit, TerminalOf(probe));
    }

    Complex AcCurrent(const Circuit& circuit, const Bipolar& bjt, int probe) const override {
        return bjt.AcTerminalCurrent(circuit, TerminalOf(probe));
    }

    /// What the substrate brings in is not counted.
    Real Power(const Circuit& circuit, const Bipolar& bjt) const override {
        const auto through = [&](Bipolar::Terminal terminal) {
            return bjt.TerminalCurrent(circuit, terminal) *
                   circuit.Voltage(bjt.node[terminal], bjt.node[kEmitter]);
        };
        // With voltages taken from the emitter, its own current contributes nothing. 1 mA at 5 V
        // into the collector and 10 uA at 0.7 V into the base make 5.007 mW.
        return through(kCollector) + through(kBase);
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeBipolarDevice() {
    return std::make_unique<BipolarDevice>();
}

}  // namespace vorna::VORNA_SOLVER
