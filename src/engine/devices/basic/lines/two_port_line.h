/// What the lines with two ports and four terminals share: their unknowns, stamps, initial
/// conditions and probes.
#pragma once

#include <array>

#include "engine/core/device/device.h"

namespace vorna::VORNA_SOLVER {

/// Something of port 1 and of port 2.
template <class T>
using PerPort = std::array<T, 2>;

constexpr int OtherPort(int port) {
    return 1 - port;
}

/// A port's voltage and the current into its positive terminal.
struct PortState {
    Real voltage = 0;
    Real current = 0;
};

/// The coefficients of a port's equation in its own and the other port's voltage and current.
template <class T>
struct PortEquation {
    T voltage{};
    T current{};
    T farVoltage{};
    T farCurrent{};
};

/// Two ports whose currents are unknowns, each with an equation of its own.
class TwoPortStamp {
public:
    TwoPortStamp() = default;
    TwoPortStamp(Circuit& circuit, const InstanceHead& line);

    PerPort<Node> Branches() const { return branches_; }
    PerPort<PortState> States(const Circuit& circuit) const;

    template <class T>
    void Add(int port, const PortEquation<T>& equation) const {
        const Row& row = rows_[port];
        row.flow.Add(Real{1});
        row.voltage.Add(equation.voltage);
        row.current.Add(equation.current);
        row.farVoltage.Add(equation.farVoltage);
        row.farCurrent.Add(equation.farCurrent);
    }

    template <class T>
    void AddToBoth(const PortEquation<T>& equation) const {
        for (int port : {0, 1}) Add(port, equation);
    }

    void AddSources(Circuit& circuit, const PerPort<Real>& sources) const {
        for (int port : {0, 1}) circuit.rhs[branches_[port]] += sources[port];
    }

private:
    struct Row {
        TransconductanceStamp flow, voltage, current, farVoltage, farCurrent;
    };

    PerPort<NodePair> ports_{};
    PerPort<Node> branches_{};
    PerPort<Row> rows_{};
};

/// A conductor at DC: its resistance joins the ends, and without leakage the currents into its
/// ends are opposite. With leakage to ground it is the chain of a uniform resistive ladder.
class ConductorStamp {
public:
    ConductorStamp() = default;
    ConductorStamp(Circuit& circuit, PerPort<Node> ends, PerPort<Node> branches);

    /// Fills the rows of the two branches, given the whole line's series resistance and shunt
    /// conductance.
    void Add(Real resistance, Real leakage = 0) const;

private:
    PerPort<TransconductanceStamp> currentSum_{};
    TransconductanceStamp leak_;
    PerPort<TransconductanceStamp> drop_{};
    TransconductanceStamp resistance_;
};

/// One conductor of a line over ground.
struct Conductor {
    PerPort<Node> ends;
    PerPort<Node> branches;  ///< the currents into the ends
    Real resistance;         ///< of the whole conductor
    Real leakage = 0;        ///< to ground, of the whole conductor
};

template <class Model>
struct TwoPortLine : InstanceOf<Model> {
    Real v1, i1, v2, i2;  ///< the initial conditions
    TwoPortStamp stamp;
    PerPort<Real> sources;  ///< what the past contributes to each port's equation at this point

    /// The ports at the point being accepted; at the start under `uic`, the initial conditions.
    PerPort<PortState> AcceptedStates(const Circuit& circuit) const {
        if (circuit.uic && circuit.time == 0) return {{{v1, i1}, {v2, i2}}};
        return stamp.States(circuit);
    }
};

template <class Line>
void ReadInitialConditions(Line& line, ParamValue& value) {
    const std::vector<Real> values = value.Vector();
    const std::array targets = {&line.v1, &line.i1, &line.v2, &line.i2};
    if (values.empty() || values.size() > targets.size()) return value.RefuseCount();
    for (size_t i = 0; i < values.size(); ++i) *targets[i] = values[i];
}

template <class Line>
constexpr Param<Line> kInitialConditionParams[] = {
    {"v1", &Line::v1},
    {"i1", &Line::i1},
    {"v2", &Line::v2},
    {"i2", &Line::i2},
    {"ic", ReadInitialConditions<Line>},
};

/// The labels follow the ports, not the terminals: both port currents, then both returns.
inline constexpr Probe kLineProbes[] = {{"Ia", 0}, {"Ib", 2}, {"Ic", 1}, {"Id", 3}};

/// Whether this load is the first at its time point, which works out what the past contributes.
inline bool IsFirstLoadOfPoint(const Circuit& circuit) {
    return circuit.init == Init::Transient || circuit.init == Init::Predict;
}

/// Whether a delay is long enough to bound the steps of this run: longer than a millionth of it.
/// Both solvers decide in double precision, so that a delay of just that length bounds the steps
/// of neither.
inline bool DelayMattersInRun(const Circuit& circuit, Real delay) {
    return static_cast<double>(delay) > 1e-6 * static_cast<double>(circuit.finalTime);
}

/// Keeps steps within half the delay, unless that is too short to matter in this run.
inline void LimitStepByDelay(Circuit& circuit, Real delay) {
    if (DelayMattersInRun(circuit, delay)) circuit.maxStep = std::min(circuit.maxStep, delay / 2);
}

/// Whether a wave has a corner: two slopes differ by more than the tolerances.
inline bool SlopeChanged(Real now, Real before, Real relative, Real absolute) {
    return std::abs(now - before) >=
           relative * std::max(std::abs(now), std::abs(before)) + absolute;
}

template <class Line>
class TwoPortLineDevice : public Device<Line> {
public:
    std::span<const Probe> Probes() const override { return kLineProbes; }

protected:
    using Device<Line>::Device;

private:
    static NodePair BranchOf(const Line& line, int probe) {
        const Node branch = line.stamp.Branches()[probe % 2];
        return probe < 2 ? NodePair{branch, kGround} : NodePair{kGround, branch};
    }

    Real Current(const Circuit& circuit, const Line& line, int probe) const override {
        return circuit.Voltage(BranchOf(line, probe));
    }

    Complex AcCurrent(const Circuit& circuit, const Line& line, int probe) const override {
        return circuit.AcVoltage(BranchOf(line, probe));
    }
};

}  // namespace vorna::VORNA_SOLVER
