/*
 * Connects the transistor's own equations to the simulator's device interface. Each analysis hook
 * walks the instances and hands the work to the instance's methods, while the loops here decide
 * which instances take part. Setup comes first, since it completes the models and assigns the
 * state slots that Truncate later reads through stateBase. Probe currents and power both come from
 * the instance's terminal currents.
 */
#include "engine/devices/semiconductor/vbic/vbic.h"

#include "engine/core/device/device.h"
#include "engine/devices/semiconductor/shared/iteration.h"
#include "engine/devices/semiconductor/shared/reporting.h"
#include "engine/devices/semiconductor/vbic/vbic_instance.h"

namespace vorna::VORNA_SOLVER {
namespace {

using enum Vbic::Terminal;

// The single word "ic" fills the same two fields as "icvbe" and "icvce".
constexpr Param<Vbic> kInstanceParams[] = {
    {"area", &Vbic::area, 1},
    {"off", &Vbic::off},
    {"ic", ReadInitialVoltages<Vbic, &Vbic::icVbe, &Vbic::icVce>},
    {"icvbe", &Vbic::icVbe},
    {"icvce", &Vbic::icVce},
    {"temp", &Vbic::temp},
    {"m", &Vbic::m, 1},
};

// The probe's entering node is used directly as a terminal, so the numbers in the probe table must
// agree with the Terminal enumerators.
Vbic::Terminal TerminalOf(int probe) {
    return static_cast<Vbic::Terminal>(kBipolarProbes[probe].into);
}

/// Instances whose multiplier is 0 take no part.
class VbicDevice final : public Device<Vbic> {
public:
    VbicDevice() : Device(kInstanceParams, VbicModelParams()) {}

    void Setup(Circuit& circuit) override {
        for (VbicModel& model : Models()) model.Complete();
        for (Vbic& vbic : Instances()) {
            // Slots are reserved even at a multiplier of 0, so stateBase is set for every
            // instance.
            vbic.stateBase = circuit.ReserveStates(Vbic::kStateCount, vbic);
            if (vbic.m != 0) vbic.Setup(circuit);
        }
    }

    void Temperature(Circuit& circuit) override {
        for (Vbic& vbic : Instances()) {
            if (vbic.m != 0) vbic.ScaleToTemperature(circuit);
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Vbic& vbic : Instances()) {
            // Both voltages are taken from the emitter, so together they also fix base to
            // collector as vbe - vce.
            vbic.icVbe.SetDefault(circuit.Voltage(vbic.node[kBase], vbic.node[kEmitter]));
            vbic.icVce.SetDefault(circuit.Voltage(vbic.node[kCollector], vbic.node[kEmitter]));
        }
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Vbic& vbic : Instances()) {
            if (vbic.m != 0) vbic.Load(circuit);
        }
    }

    void ConvTest(Circuit& circuit) override {
        for (const Vbic& vbic : Instances()) {
            if (vbic.m == 0 || IsHeldOff(circuit, vbic.off)) continue;
            // One failing instance is enough to refuse the iteration, so the rest are not tested.
            if (!vbic.CurrentsHold(circuit, circuit.rhs)) return circuit.NotConverged(vbic);
        }
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const Vbic& vbic : Instances()) {
            if (vbic.m == 0) continue;
            // Each charge takes two slots, hence the stride of 2. The charges must stay last in
            // the state layout, because the loop runs from the first of them to the end.
            for (int charge = Vbic::kFirstCharge; charge < Vbic::kStateCount; charge += 2) {
                TruncationError(circuit, vbic.stateBase + charge, step);
            }
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const Vbic& vbic : Instances()) {
            if (vbic.m != 0) vbic.AcLoad(circuit);
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Vbic& vbic : Instances()) vbic.AddNoise(circuit, noise);
    }

    std::span<const Probe> Probes() const override { return kBipolarProbes; }

private:
    Real Current(const Circuit& circuit, const Vbic& vbic, int probe) const override {
        return vbic.TerminalCurrent(circuit, TerminalOf(probe));
    }

    Complex AcCurrent(const Circuit& circuit, const Vbic& vbic, int probe) const override {
        return vbic.AcTerminalCurrent(circuit, TerminalOf(probe));
    }

    /// What the substrate brings in is not counted.
    Real Power(const Circuit& circuit, const Vbic& vbic) const override {
        // Voltages are measured from the emitter, whose own term is therefore zero. With 1 mA at 5
        // V into the collector and 10 uA at 0.7 V into the base, the sum is 5.007 mW.
        const auto through = [&](Vbic::Terminal terminal) {
            return vbic.TerminalCurrent(circuit, terminal) *
                   circuit.Voltage(vbic.node[terminal], vbic.node[kEmitter]);
        };
        return through(kCollector) + through(kBase);
    }
};

}  // namespace

std::unique_ptr<DeviceDescriptor> MakeVbicDevice() {
    return std::make_unique<VbicDevice>();
}

}  // namespace vorna::VORNA_SOLVER
