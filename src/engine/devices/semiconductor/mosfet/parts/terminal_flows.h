/// The currents into the four terminals of an intrinsic MOSFET, or the charges on them, with their
/// slopes; and the block of the matrix that they enter. Summing a device's branches here first lets
/// a load touch each element once.
#pragma once

#include <algorithm>
#include <array>

#include "engine/devices/semiconductor/mosfet/parts/bias.h"
#include "engine/devices/semiconductor/mosfet/parts/channel.h"
#include "engine/devices/semiconductor/shared/junction.h"

namespace vorna::VORNA_SOLVER {

/// Its partials are by the potentials of the terminals.
using TerminalFlow = RealDual<mos::kTerminalCount>;

/// Adds `slope` by the potential of `from` and minus it by that of `to`, all of a row's slopes at
/// once, so that they stay in registers. Adding -0 leaves the other slopes as they are, even a
/// zero's sign; and adding minus a slope is subtracting it.
[[gnu::always_inline]] inline void AddBranchSlopes(TerminalFlow& row, mos::Terminal from,
                                                   mos::Terminal to, Real slope) {
    row.partials = row.partials + Partials<mos::kTerminalCount, Real>::Make([&](std::size_t by) {
                       return by == from ? slope : by == to ? -slope : Real(-0.0);
                   });
}

/// By how much a flow grows along its tangent when the bias moves by `step`.
inline Real ChangeOver(const TerminalFlow& flow, const MosBias& step) {
    return flow.partials[mos::kGate] * step.vgs + flow.partials[mos::kDrain] * step.vds +
           flow.partials[mos::kBulk] * step.vbs;
}

/// Whether a current stays within tolerance when the bias moves by `step`.
inline bool CurrentHolds(const Circuit& circuit, const TerminalFlow& current, const MosBias& step) {
    return CurrentsAgree(circuit, current.value, current.value + ChangeOver(current, step));
}

/// Of one device, in n-channel form.
class TerminalFlows {
public:
    const TerminalFlow& operator[](int terminal) const { return flows_[terminal]; }

    /// Whether any branch ends at the gate. A gate without one draws nothing, and its row of a
    /// stamp would only add zeros.
    bool GateDraws() const { return gateDraws_; }

    /// A branch from one terminal to another that depends on the voltage between them alone.
    /// Inlined, so that the terminals are known where the slopes are put together.
    [[gnu::always_inline]] void AddBranch(mos::Terminal from, mos::Terminal to,
                                          const Sloped& flow) {
        NoteEnds(from, to);
        flows_[from].value += flow.value;
        flows_[to].value -= flow.value;
        AddBranchSlopes(flows_[from], from, to, flow.partials[0]);
        AddBranchSlopes(flows_[to], from, to, -flow.partials[0]);
    }

    /// A branch that may depend on the potentials of all terminals.
    void AddBranch(mos::Terminal from, mos::Terminal to, const TerminalFlow& flow) {
        NoteEnds(from, to);
        flows_[from] += flow;
        flows_[to] -= flow;
    }

    void AddChannel(const ChannelPoint& channel, bool reversed) {
        if (reversed) {
            AddChannel(mos::kSource, mos::kDrain, channel);
        } else {
            AddChannel(mos::kDrain, mos::kSource, channel);
        }
    }

    /// The channel alone, whatever the flows held before: what `AddChannel` makes of empty flows,
    /// without the clearing. Each sum starts from 0 as there, so that even a zero keeps its sign.
    /// The terminals that act as drain and source are fixed, so that every element is known when
    /// it is compiled.
    template <mos::Terminal drain, mos::Terminal source>
    void SetChannel(const ChannelPoint& channel) {
        constexpr Real zero = 0;
        const Real bySource = -(channel.gm + channel.gds + channel.gmbs);
        TerminalFlow& in = flows_[drain];
        TerminalFlow& out = flows_[source];
        in.value = zero + channel.current;
        out.value = (zero - channel.current) + channel.substrateCurrent;
        std::array<Real, mos::kTerminalCount> slopes;
        slopes[mos::kGate] = channel.gm;
        slopes[drain] = channel.gds;
        slopes[mos::kBulk] = channel.gmbs;
        slopes[source] = bySource;
        using Slopes = Partials<mos::kTerminalCount, Real>;
        in.partials = Slopes::Make([&](std::size_t by) { return zero + slopes[by]; });
        out.partials = Slopes::Make([&](std::size_t by) { return zero - slopes[by]; });
        flows_[mos::kGate] = {};
        flows_[mos::kBulk] = {zero - channel.substrateCurrent, {}};
        gateDraws_ = false;
    }

private:
    void NoteEnds(mos::Terminal from, mos::Terminal to) {
        if (from == mos::kGate || to == mos::kGate) gateDraws_ = true;
    }

    void AddChannel(mos::Terminal drain, mos::Terminal source, const ChannelPoint& channel) {
        flows_[drain].value += channel.current;
        flows_[source].value -= channel.current;
        AddSlope(drain, source, mos::kGate, channel.gm);
        AddSlope(drain, source, drain, channel.gds);
        AddSlope(drain, source, mos::kBulk, channel.gmbs);
        AddSlope(drain, source, source, -(channel.gm + channel.gds + channel.gmbs));
        flows_[source].value += channel.substrateCurrent;
        flows_[mos::kBulk].value -= channel.substrateCurrent;
    }

    void AddSlope(mos::Terminal from, mos::Terminal to, mos::Terminal by, Real slope) {
        flows_[from].partials[by] += slope;
        flows_[to].partials[by] -= slope;
    }

    std::array<TerminalFlow, mos::kTerminalCount> flows_;
    bool gateDraws_ = false;
};

/// Where `m` intrinsic devices in parallel join the circuit.
class TerminalStamp {
public:
    TerminalStamp() = default;
    TerminalStamp(Circuit& circuit, const MosNodes& nodes, Real polarity, Real m)
        : nodes_(nodes), polarity_(polarity), m_(m) {
        for (int row = 0; row < mos::kTerminalCount; ++row) {
            for (int column = 0; column < mos::kTerminalCount; ++column) {
                elements_[row][column] = circuit.GetMatrixElement(nodes[row], nodes[column]);
            }
        }
    }

    const MosNodes& Nodes() const { return nodes_; }
    Real Polarity() const { return polarity_; }
    Real Multiplier() const { return m_; }

    MosBias BiasIn(const std::vector<Real>& solution) const {
        return MosBias::InSolution(solution, nodes_, polarity_);
    }

    /// `bias` is the one at which the currents were evaluated.
    void Load(Circuit& circuit, const TerminalFlows& currents, const MosBias& bias) const {
        const Real m = m_;
        const Real scale = m * polarity_;
        // The flows and the bias are taken into registers before the first store, which might
        // change them for all the compiler knows: read again after it, each slope would be read
        // on its own from a vector that was just written whole, and wait for it. The values and
        // the slopes are taken apart, as they were written.
        const MosBias at = bias;
        std::array<Real, mos::kTerminalCount> values;
        std::array<Partials<mos::kTerminalCount, Real>, mos::kTerminalCount> slopes;
#pragma GCC unroll 4
        for (int row = 0; row < mos::kTerminalCount; ++row) {
            values[row] = currents[row].value;
            slopes[row] = currents[row].partials;
        }
        const bool gateDraws = currents.GateDraws();
        Real* const rhs = circuit.rhs.data();
        // Unrolled, so that each element's address is known without a count.
#pragma GCC unroll 4
        for (int row = 0; row < mos::kTerminalCount; ++row) {
            if (nodes_[row] == kGround || (row == mos::kGate && !gateDraws)) continue;
            const TerminalFlow current{values[row], slopes[row]};
            rhs[nodes_[row]] -= scale * (current.value - ChangeOver(current, at));
#pragma GCC unroll 4
            for (int column = 0; column < mos::kTerminalCount; ++column) {
                elements_[row][column]->real += m * slopes[row][column];
            }
        }
    }

    void AcLoad(const Circuit& circuit, const TerminalFlows& currents,
                const TerminalFlows& charges) const {
        for (int row = 0; row < mos::kTerminalCount; ++row) {
            for (int column = 0; column < mos::kTerminalCount; ++column) {
                elements_[row][column]->real += m_ * currents[row].partials[column];
                elements_[row][column]->imag += m_ * circuit.omega * charges[row].partials[column];
            }
        }
    }

    /// What a current that was loaded at `bias` amounts to in the present solution.
    Real Current(const Circuit& circuit, const TerminalFlow& current, const MosBias& bias) const {
        const MosBias step = BiasIn(circuit.rhsOld) - bias;
        return m_ * polarity_ * (current.value + ChangeOver(current, step));
    }

private:
    MosNodes nodes_{};
    Real polarity_ = 1;
    Real m_ = 0;
    MatrixEntry* elements_[mos::kTerminalCount][mos::kTerminalCount]{};
};

/// The conductance that keeps an off channel from leaving a node afloat. It is stronger while the
/// transient analysis recovers from too small a step.
inline Real ChannelGmin(const Circuit& circuit) {
    return circuit.stepRescueCount > 0 ? 10 * circuit.options.gmin : circuit.options.gmin;
}

}  // namespace vorna::VORNA_SOLVER
