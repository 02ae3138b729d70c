/// The device type that the JFET and the MESFET share: set-up, initial conditions, convergence,
/// truncation, small-signal load, noise and probes are the same for both, since all of them go
/// through the `FetNetwork`. A type adds its tables, its temperature pass, its equations, the
/// limiting of its gate voltages and its operating-point table.
#pragma once

#include <span>

#include "engine/core/device/device.h"
#include "engine/devices/semiconductor/jfet/gate_junction_fet.h"
#include "engine/devices/semiconductor/shared/iteration.h"
#include "engine/devices/semiconductor/shared/reporting.h"

namespace vorna::VORNA_SOLVER {

/// `Instance` derives from `FetStart` and holds its `FetNetwork` as `network` and its multiplier as
/// `m`; an instance with m = 0 is inert. Its model derives from `FetCard`.
template <class Instance>
class GateJunctionFetDevice : public Device<Instance> {
public:
    using Model = typename Device<Instance>::Model;

    void Setup(Circuit& circuit) override {
        for (Model& model : this->Models()) model.Complete(circuit);
        for (Instance& fet : this->Instances()) {
            fet.stateBase = circuit.ReserveStates(fet::kStateCount, fet);
            if (fet.m == 0) continue;
            const Model& model = *fet.model;
            fet.network.Setup(circuit, fet, model.rd != 0, model.rs != 0, model.polarity, fet.m);
        }
    }

    void GetIc(Circuit& circuit) override {
        for (Instance& fet : this->Instances()) {
            fet.icVds.SetDefault(circuit.Voltage(fet.node[fet::kDrain], fet.node[fet::kSource]));
            fet.icVgs.SetDefault(circuit.Voltage(fet.node[fet::kGate], fet.node[fet::kSource]));
        }
    }

    bool IsNonlinear() const override { return true; }

    void Load(Circuit& circuit) override {
        for (Instance& fet : this->Instances()) {
            if (fet.m == 0) continue;
            FetNetwork& network = fet.network;
            if (!network.CanBypass(circuit)) {
                const auto limit = [&](Real proposed, Real old, bool& limited) {
                    return LimitGate(fet, proposed, old, limited);
                };
                const FetBias bias = network.ChooseBias(circuit, fet, fet, limit);
                network.Keep(circuit, fet.stateBase, bias, Evaluate(circuit, fet, bias));
            }
            network.Stamp(circuit);
        }
    }

    void ConvTest(Circuit& circuit) override {
        for (const Instance& fet : this->Instances()) {
            if (fet.m == 0 || IsHeldOff(circuit, fet.off)) continue;
            if (!fet.network.CurrentsHold(circuit, circuit.rhs)) return circuit.NotConverged(fet);
        }
    }

    void ClearOffFlags() override {
        for (Instance& fet : this->Instances()) fet.off = false;
    }

    void Truncate(Circuit& circuit, Real& step) override {
        for (const Instance& fet : this->Instances()) {
            if (fet.m == 0) continue;
            TruncationError(circuit, fet.stateBase + fet::kGateSourceCharge, step);
            TruncationError(circuit, fet.stateBase + fet::kGateDrainCharge, step);
        }
    }

    void AcLoad(Circuit& circuit) override {
        for (const Instance& fet : this->Instances()) {
            if (fet.m != 0) fet.network.AcLoad(circuit);
        }
    }

    void Noise(const Circuit& circuit, NoiseData& noise) const override {
        for (const Instance& fet : this->Instances()) {
            if (fet.m != 0) fet.network.AddNoise(circuit, fet, noise, fet.model->kf, fet.model->af);
        }
    }

    std::span<const Probe> Probes() const override { return kFetProbes; }

protected:
    using Device<Instance>::Device;

    /// A Newton step of vgs or vgd, limited; sets `limited` if it cuts the step.
    virtual Real LimitGate(const Instance& fet, Real proposed, Real old, bool& limited) const = 0;
    /// The currents and charges of one instance with m ≠ 0 at `bias`.
    virtual FetCurrents Evaluate(Circuit& circuit, const Instance& fet,
                                 const FetBias& bias) const = 0;

private:
    Real Current(const Circuit& circuit, const Instance& fet, int probe) const override {
        return fet.network.TerminalCurrent(circuit, Into(probe));
    }
    Complex AcCurrent(const Circuit& circuit, const Instance& fet, int probe) const override {
        return fet.network.AcTerminalCurrent(circuit, Into(probe));
    }
    static fet::Terminal Into(int probe) {
        return static_cast<fet::Terminal>(kFetProbes[probe].into);
    }
};

}  // namespace vorna::VORNA_SOLVER
