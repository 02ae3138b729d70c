/// The voltages at which a MOSFET is evaluated: where they come from, and how far a Newton
/// iteration may move them. They are in n-channel form: those of a p-channel device are negated.
#pragma once

#include <array>

#include "engine/core/device/integration.h"
#include "engine/core/device/param_value.h"
#include "engine/devices/semiconductor/shared/iteration.h"
#include "engine/devices/semiconductor/shared/limiters.h"

namespace vorna::VORNA_SOLVER {

namespace mos {
/// In the order of the netlist.
enum Terminal { kDrain, kGate, kSource, kBulk, kTerminalCount };
}  // namespace mos

/// Indexed by `mos::Terminal`.
using MosNodes = std::array<Node, mos::kTerminalCount>;

struct MosBias {
    static constexpr int kStateCount = 3;

    Real vgs = 0;
    Real vds = 0;
    Real vbs = 0;

    Real Vgd() const { return vgs - vds; }
    Real Vgb() const { return vgs - vbs; }
    Real Vbd() const { return vbs - vds; }

    /// The drain acts as the source.
    bool IsReversed() const { return vds < 0; }
    /// As the channel sees it: measured from whichever end acts as the source, so that vds >= 0.
    MosBias Forward() const { return IsReversed() ? MosBias{Vgd(), -vds, Vbd()} : *this; }

    bool operator==(const MosBias&) const = default;
    MosBias operator-(const MosBias& other) const {
        return {vgs - other.vgs, vds - other.vds, vbs - other.vbs};
    }

    static MosBias InSolution(const std::vector<Real>& solution, const MosNodes& nodes,
                              Real polarity) {
        const auto overSource = [&](mos::Terminal terminal) {
            return polarity * (solution[nodes[terminal]] - solution[nodes[mos::kSource]]);
        };
        return {overSource(mos::kGate), overSource(mos::kDrain), overSource(mos::kBulk)};
    }

    static MosBias InState(std::span<const Real> state, int slot) {
        return {state[slot], state[slot + 1], state[slot + 2]};
    }

    static MosBias Predicted(const Circuit& circuit, int slot) {
        return {PredictCurvedState(circuit, slot), PredictCurvedState(circuit, slot + 1),
                PredictCurvedState(circuit, slot + 2)};
    }

    void Store(Circuit& circuit, int slot) const {
        circuit.state0[slot] = vgs;
        circuit.state0[slot + 1] = vds;
        circuit.state0[slot + 2] = vbs;
    }
};

inline bool BiasesAgree(const Circuit& circuit, const MosBias& a, const MosBias& b) {
    return VoltagesAgree(circuit, a.vgs, b.vgs) && VoltagesAgree(circuit, a.vds, b.vds) &&
           VoltagesAgree(circuit, a.vbs, b.vbs) && VoltagesAgree(circuit, a.Vbd(), b.Vbd());
}

/// Limits the gate's step about the threshold `von`, measured from the end that last acted as the
/// source, and then the step along the channel.
[[gnu::always_inline]] inline MosBias LimitChannelBias(const MosBias& proposed, const MosBias& old,
                                                       Real von, bool& limited) {
    if (old.IsReversed()) {
        const Real vgd = LimitFetGate(proposed.Vgd(), old.Vgd(), von, limited);
        const Real vsd = LimitVds(vgd - proposed.Vgd() - proposed.vds, -old.vds, limited);
        return {vgd - vsd, -vsd, proposed.vbs};
    }
    const Real vgs = LimitFetGate(proposed.vgs, old.vgs, von, limited);
    return {vgs, LimitVds(vgs - proposed.vgs + proposed.vds, old.vds, limited), proposed.vbs};
}

/// The instance parameters that say where a MOSFET starts, in the polarity of the netlist.
struct MosStart {
    bool off = false;
    Given<Real> icVds, icVgs, icVbs;

    /// The parameter "ic": vds, vgs and vbs, of which at most `most` may be given.
    void ReadInitialConditions(ParamValue& value, size_t most) {
        const std::vector<Real> voltages = value.Vector();
        if (voltages.empty() || voltages.size() > most) return value.RefuseCount();
        const std::array targets{&icVds, &icVgs, &icVbs};
        for (size_t i = 0; i < voltages.size(); ++i) targets[i]->Give(voltages[i]);
    }

    /// Takes those that were not given from the initial voltages of the terminals.
    void CompleteInitialConditions(const Circuit& circuit, const MosNodes& terminals) {
        const MosBias initial = MosBias::InSolution(circuit.rhsOld, terminals, 1);
        icVds.SetDefault(initial.vds);
        icVgs.SetDefault(initial.vgs);
        icVbs.SetDefault(initial.vbs);
    }

    MosBias InitialBias(Real polarity) const {
        return {polarity * icVgs, polarity * icVds, polarity * icVbs};
    }

    /// Where the search for an operating point begins: at the initial conditions, if there are any.
    MosBias FirstGuess(Real polarity, const MosBias& otherwise) const {
        const MosBias initial = InitialBias(polarity);
        return initial == MosBias{} ? otherwise : initial;
    }
};

}  // namespace vorna::VORNA_SOLVER
