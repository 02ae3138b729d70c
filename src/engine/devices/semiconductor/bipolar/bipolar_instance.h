/// One bipolar transistor in the circuit: the branches between its nodes, and their load.
///
///     C --rc-- C' --epitaxial layer-- Q        B --rb-- B'        E --re-- E'
///
/// Where a resistance or the layer is absent, its two nodes are one.
#pragma once

#include <array>
#include <optional>

#include "engine/devices/semiconductor/bipolar/gummel_poon.h"
#include "engine/devices/semiconductor/shared/series_resistance.h"

namespace vorna::VORNA_SOLVER {

struct Bipolar : InstanceOf<BipolarModel> {
    enum Terminal { kCollector, kBase, kEmitter, kSubstrate };

    /// The voltages that a load depends on; they are the first states too.
    enum Control {
        kVbe,   ///< B' to E'
        kVbc,   ///< B' to Q
        kVbcx,  ///< B' to C'
        kVbx,   ///< B to Q, or to C
        kVsub,  ///< S to Q; in a lateral device B' to S
        kControlCount
    };
    using Bias = std::array<Real, kControlCount>;

    /// Each charge is followed by its current.
    enum State {
        kEmitterCharge = kControlCount,
        kCollectorCharge = kEmitterCharge + 2,
        kOuterCollectorCharge = kCollectorCharge + 2,
        kSubstrateCharge = kOuterCollectorCharge + 2,
        kInnerEpitaxialCharge = kSubstrateCharge + 2,
        kOuterEpitaxialCharge = kInnerEpitaxialCharge + 2,
        kDelayedCurrent = kOuterEpitaxialCharge + 2,
        kStateCount
    };

    /// As the last evaluation left it: for one device, in npn form.
    template <size_t N>
    struct Branch {
        NonlinearStamp<N> stamp;
        RealDual<N> current;  ///< with that of the charge
        RealDual<N> charge;
    };

    Real area, m;
    Given<Real> icVbe, icVce;
    Kelvin temp;
    bool off;

    GummelPoon equations;
    SeriesResistance collector, base, emitter;
    std::array<NodePair, kControlCount> controls;

    Branch<2> transport;                   ///< Q to E'
    Branch<2> baseEmitter, baseCollector;  ///< these three depend on kVbe and kVbc
    Branch<1> outerBaseCollector, substrate;
    Branch<2> epitaxy;                     ///< C' to Q
    Branch<2> innerEpitaxy, outerEpitaxy;  ///< from B'; these three depend on kVbc and kVbcx
    TransconductanceStamp excessPhase;
    Real baseResistance;

    void Setup(Circuit& circuit);
    /// False when the collector resistance is no longer positive at this temperature.
    bool ScaleToTemperature(Circuit& circuit);
    void Load(Circuit& circuit);
    void AcLoad(const Circuit& circuit) const;
    /// Whether the last linearisation gives the same currents in `solution` as where it was made.
    bool CurrentsHold(const Circuit& circuit, const std::vector<Real>& solution) const;

    Real TerminalCurrent(const Circuit& circuit, Terminal terminal) const;
    Complex AcTerminalCurrent(const Circuit& circuit, Terminal terminal) const;

private:
    bool HasOuterBaseCollector() const { return model->xcjc != 1; }
    void SetupBranches(Circuit& circuit);
    std::optional<Real> CollectorResistance(Circuit& circuit,
                                            const TemperatureScaling& temperature) const;

    Bias BiasIn(const std::vector<Real>& solution) const;
    Bias StoredBias(const Circuit& circuit) const;
    /// From where the branches were evaluated to `solution`.
    Bias StepTo(const Circuit& circuit, const std::vector<Real>& solution) const;
    Bias ChooseBias(Circuit& circuit) const;
    Bias Limit(Circuit& circuit, Bias bias) const;
    bool CanBypass(const Circuit& circuit) const;

    void Evaluate(Circuit& circuit, const Bias& bias);
    void EvaluateIntrinsic(Circuit& circuit, const Bias& bias);
    void EvaluateEpitaxy(Circuit& circuit, const Bias& bias);
    GummelPoon::Value Delayed(Circuit& circuit, const GummelPoon::Value& current) const;
    void Stamp(Circuit& circuit) const;
};

}  // namespace vorna::VORNA_SOLVER
