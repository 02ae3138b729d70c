/// One VBIC transistor in the circuit: the branches between its eleven nodes, and their load.
///
///     C --rcx-- CX --rci-- CI        B --rbx-- BX --rbi-- BI        E --re-- EI
///     S --rs--- SI                   BP, the base of the parasitic transistor, --rbp-- CX
///
/// The overlap capacitances cbeo and cbco lie between the terminals themselves. An instance whose
/// multiplier is 0 has no inner nodes and takes no part.
#pragma once

#include <array>

#include "engine/devices/semiconductor/shared/series_resistance.h"
#include "engine/devices/semiconductor/vbic/vbic_equations.h"

namespace vorna::VORNA_SOLVER {

class NoiseData;

struct Vbic : InstanceOf<VbicModel> {
    using Value = VbicEquations::Value;
    using Bias = VbicEquations::Bias;

    enum Terminal { kCollector, kBase, kEmitter, kSubstrate };
    enum InnerNode { kCX = kSubstrate + 1, kCI, kBX, kBI, kBP, kEI, kSI, kNodeCount };

    /// The currents between inner nodes, in the order of `VbicEquations::Current`, each with the
    /// charge across it, if any; then the one charge that has no current of its own.
    enum Branch { kQbcxBranch = VbicEquations::kCurrentCount, kBranchCount };

    /// The states start with the bias; each charge is followed by its current.
    enum State {
        kFirstCharge = VbicEquations::kControlCount,
        kOverlapBe = kFirstCharge + 2 * VbicEquations::kChargeCount,
        kOverlapBc = kOverlapBe + 2,
        kStateCount = kOverlapBc + 2
    };

    /// A current that depends on a few of the controls, and its stamp.
    class BranchStamp {
    public:
        BranchStamp() = default;
        BranchStamp(Circuit& circuit, int branch, const Vbic& vbic);

        void Load(Circuit& circuit, const Value& current, const Bias& bias, Real polarity) const;
        void AcLoad(const Circuit& circuit, const Value& current, const Value& charge) const;

    private:
        int branch_ = 0;
        NodePair output_;
        std::array<TransconductanceStamp, 3> slopes_;
    };

    /// A fixed capacitance between two terminals.
    struct Overlap {
        ConductanceStamp stamp;
        Real capacitance = 0;
        Companion companion;  ///< of the last load, in the circuit's own polarity

        Real Current(const Circuit& circuit) const {
            return companion.CurrentAt(circuit.Voltage(stamp.Nodes()));
        }
        Complex AcCurrent(const Circuit& circuit) const {
            return Complex{0, circuit.omega * capacitance} * circuit.AcVoltage(stamp.Nodes());
        }
    };

    Real area, m;
    Given<Real> icVbe, icVce;
    Kelvin temp;
    bool off;

    std::array<Node, kNodeCount> nodes{};
    std::array<NodePair, VbicEquations::kControlCount> controls{};
    SeriesResistance collector, base, emitter, substrate;
    std::array<BranchStamp, kBranchCount> stamps;
    Overlap beOverlap, bcOverlap;

    VbicEquations equations;
    Real vt = 0;     ///< of the junction limiting, which has its own constant
    Real vcrit = 0;  ///< the same for every junction

    // As the last evaluation left them, in npn form: those of the whole instance, Gmin and the
    // currents of the charges included.
    std::array<Value, kBranchCount> currents;
    std::array<Value, kBranchCount> charges;

    Real Scale() const { return area * m; }

    void Setup(Circuit& circuit);
    void ScaleToTemperature(const Circuit& circuit);
    void Load(Circuit& circuit);
    void AcLoad(const Circuit& circuit) const;
    /// Whether the last linearisation gives the same currents in `solution` as where it was made.
    bool CurrentsHold(const Circuit& circuit, const std::vector<Real>& solution) const;
    void AddNoise(const Circuit& circuit, NoiseData& noise) const;

    /// Into the terminal.
    Real TerminalCurrent(const Circuit& circuit, Terminal terminal) const;
    Complex AcTerminalCurrent(const Circuit& circuit, Terminal terminal) const;

private:
    Bias BiasIn(const std::vector<Real>& solution) const;
    Bias StoredBias(const Circuit& circuit) const;
    Bias ChooseBias(Circuit& circuit) const;
    Bias Limit(Circuit& circuit, Bias bias) const;
    bool CanBypass(const Circuit& circuit) const;
    bool AtInitialConditions(const Circuit& circuit) const;

    void Evaluate(Circuit& circuit, const Bias& bias);
    void LoadOverlaps(Circuit& circuit);
    void Stamp(Circuit& circuit) const;
};

}  // namespace vorna::VORNA_SOLVER
