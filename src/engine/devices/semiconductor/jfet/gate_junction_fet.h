/// What the JFET and the MESFET share: a channel under a gate that is a junction, between ohmic
/// drain and source resistances, and everything that their loads, probes and noise do alike.
///
///     D --rd-- D'        G        S --rs-- S'
///
/// The equations of one device are written as functions of vgs (G to S') and vgd (G to D'), in
/// n-channel form; their duals carry the slopes. Where a resistance is absent its two nodes are
/// one.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/device/given.h"
#include "engine/core/device/noise.h"
#include "engine/core/device/nonlinear_stamp.h"
#include "engine/core/device/parameters.h"
#include "engine/devices/semiconductor/shared/iteration.h"
#include "engine/devices/semiconductor/shared/reporting.h"
#include "engine/devices/semiconductor/shared/series_resistance.h"

namespace vorna::VORNA_SOLVER {

namespace fet {
/// In the order of the netlist.
enum Terminal { kDrain, kGate, kSource, kTerminalCount };
/// The voltages that a load depends on; they are the first two states too.
enum Control { kVgs, kVgd, kControlCount };
/// Each charge is followed by its current.
enum State {
    kGateSourceCharge = kControlCount,
    kGateDrainCharge = kGateSourceCharge + 2,
    kStateCount = kGateDrainCharge + 2
};
/// The currents between the inner nodes. Each ionisation current flows into the gate.
enum Branch {
    kGateSource,
    kGateDrain,
    kChannel,
    kDrainIonisation,
    kSourceIonisation,
    kBranchCount
};
}  // namespace fet

using FetBias = std::array<Real, fet::kControlCount>;
/// A function of vgs and vgd.
using FetValue = RealDual<fet::kControlCount>;

/// An equation's two variables at `bias`.
inline std::array<FetValue, fet::kControlCount> FetVariables(const FetBias& bias) {
    return FetValue::Variables(bias);
}

/// What the model cards of both types hold alike.
struct FetCard {
    Real polarity = 1;  ///< -1 for a p-channel
    Real rd, rs;
    Real cgs, cgd;
    Real kf, af;

    /// Once all parameters are read: small-signal analyses give a missing resistance 1 mΩ, and
    /// the settings may turn the capacitances off.
    void Complete(const Circuit& circuit) {
        if (circuit.IsSmallSignalAnalysis()) {
            for (Real* resistance : {&rd, &rs}) {
                if (*resistance == 0) *resistance = 1e-3;
            }
        }
        if (!circuit.options.hacks.semiconductorCapacitance) cgs = cgd = 0;
    }
};

/// The type's word, "njf" or "pjf", "nmf" or "pmf".
template <class Model, int Polarity>
void SetFetPolarity(Model& model, ParamValue& value) {
    SkipValue(Ignored::Flag, value);
    model.polarity = Polarity;
}

/// The instance parameters that say where the device starts, in the polarity of the netlist.
struct FetStart {
    bool off = false;
    Given<Real> icVds, icVgs;
};

/// The currents of one device at one bias, in n-channel form. A junction's charge current is part
/// of its current; its charge has the capacitances as slopes.
struct FetCurrents {
    std::array<FetValue, fet::kBranchCount> current{};
    FetValue gateSourceCharge, gateDrainCharge;

    /// ∂id/∂vgs and ∂id/∂vds of the channel.
    Real Gm() const;
    Real Gds() const;
};

/// The nodes, stamps and resistances of one instance, and what its last load left.
class FetNetwork {
public:
    /// Makes the inner nodes of the resistances that are present, and takes the matrix elements.
    void Setup(Circuit& circuit, const InstanceHead& instance, bool drainResistance,
               bool sourceResistance, Real polarity, Real multiplier);
    /// Of one device: the multiplier is applied here.
    void SetResistances(Real drainConductance, Real sourceConductance);

    FetBias BiasIn(const std::vector<Real>& solution) const;
    /// From the bias of the last evaluation to that of `solution`.
    FetBias StepTo(const std::vector<Real>& solution) const;

    /// Where `bias` comes from in this load: limited by `limit` where it comes from the iterate.
    template <class Limit>
    FetBias ChooseBias(Circuit& circuit, const InstanceHead& instance, const FetStart& start,
                       Limit limit) const;

    /// Keeps the currents of `bias`, and the bias in the states.
    void Keep(Circuit& circuit, int stateBase, const FetBias& bias, const FetCurrents& currents);
    /// Whether the last evaluation holds for the iterate, so that the load may keep it.
    bool CanBypass(const Circuit& circuit) const;
    /// Whether the gate and drain currents of the last linearisation hold in `solution`.
    bool CurrentsHold(const Circuit& circuit, const std::vector<Real>& solution) const;

    void Stamp(Circuit& circuit) const;
    void AcLoad(const Circuit& circuit) const;

    const FetBias& Bias() const { return bias_; }
    const FetCurrents& Currents() const { return currents_; }
    Real Multiplier() const { return m_; }
    /// In the present solution, into the terminal; the multiplier and polarity included.
    Real TerminalCurrent(const Circuit& circuit, fet::Terminal terminal) const;
    Complex AcTerminalCurrent(const Circuit& circuit, fet::Terminal terminal) const;

    /// The thermal noise of the resistances and the channel, and the flicker noise of the drain.
    void AddNoise(const Circuit& circuit, const InstanceHead& instance, NoiseData& noise, Real kf,
                  Real af) const;

private:
    SeriesResistance drain_, source_;
    std::array<Node, fet::kTerminalCount> inner_{};
    std::array<NodePair, fet::kControlCount> controls_{};
    std::array<NonlinearStamp<fet::kControlCount>, fet::kBranchCount> stamps_{};
    Real polarity_ = 1;
    Real m_ = 0;

    FetBias bias_{};
    FetCurrents currents_;
};

/// The table of the operating points: the small-signal values are those of one of the m devices.
template <class Instance>
OpTable FetOperatingPoints(const Circuit& circuit, OpTableKind kind, std::string_view title,
                           std::span<const Instance> instances) {
    OpTable table{.kind = kind,
                  .title = title,
                  .labelWidth = 6,
                  .labels = {"Id:", "Vgs:", "Vds:", "Gm:", "Gds:", "Cgs:", "Cgd:"}};
    for (const Instance& fet : instances) {
        const FetNetwork& network = fet.network;
        const FetCurrents& currents = network.Currents();
        const auto overSource = [&](fet::Terminal terminal) {
            return circuit.Voltage(fet.node[terminal], fet.node[fet::kSource]);
        };
        AddColumn(table, fet,
                  {network.TerminalCurrent(circuit, fet::kDrain), overSource(fet::kGate),
                   overSource(fet::kDrain), currents.Gm(), currents.Gds(),
                   currents.gateSourceCharge.partials[fet::kVgs],
                   currents.gateDrainCharge.partials[fet::kVgd]});
    }
    return table;
}

template <class Limit>
FetBias FetNetwork::ChooseBias(Circuit& circuit, const InstanceHead& instance,
                               const FetStart& start, Limit limit) const {
    const auto stored = [&] {
        return FetBias{circuit.state0[instance.stateBase + fet::kVgs],
                       circuit.state0[instance.stateBase + fet::kVgd]};
    };
    const auto limited = [&](FetBias bias) {
        bool wasLimited = false;
        const FetBias old = stored();
        for (int i = 0; i < fet::kControlCount; ++i) bias[i] = limit(bias[i], old[i], wasLimited);
        if (wasLimited) circuit.NotConverged(instance);
        return bias;
    };
    switch (ChooseBiasSource(circuit, start.off)) {
        case BiasSource::InitialCondition: {
            const Real vgs = polarity_ * start.icVgs;
            return {vgs, vgs - polarity_ * start.icVds};
        }
        case BiasSource::Off: return {};
        case BiasSource::Start: return {-circuit.srcFact, -circuit.srcFact};
        case BiasSource::Stored: return stored();
        case BiasSource::Predicted:
            return limited({PredictState(circuit, instance.stateBase + fet::kVgs),
                            PredictState(circuit, instance.stateBase + fet::kVgd)});
        case BiasSource::Iterate: break;
    }
    return limited(BiasIn(circuit.rhsOld));
}

}  // namespace vorna::VORNA_SOLVER
