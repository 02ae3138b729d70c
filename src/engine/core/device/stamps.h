/// The patterns in which linear elements and companion models enter the equations. A stamp takes
/// its matrix elements once, during set-up; the rows and columns of ground need no care.
#pragma once

#include "engine/core/circuit/circuit.h"

namespace vorna::VORNA_SOLVER {

/// A linearised branch: its current is `conductance` times its voltage, plus `current`.
struct Companion {
    Real conductance = 0;
    Real current = 0;

    Real CurrentAt(Real voltage) const { return conductance * voltage + current; }
    Companion& operator+=(const Companion& parallel) {
        conductance += parallel.conductance;
        current += parallel.current;
        return *this;
    }
};

/// Adds a fixed current that flows through the device from `nodes.positive` to `nodes.negative`.
inline void StampCurrent(Circuit& circuit, NodePair nodes, Real current) {
    circuit.rhs[nodes.positive] -= current;
    // Most currents end at ground, where each addition would have to wait for the one before.
    if (nodes.negative != kGround) circuit.rhs[nodes.negative] += current;
}

inline void StampCurrent(Circuit& circuit, NodePair nodes, Complex current) {
    StampCurrent(circuit, nodes, current.real());
    circuit.irhs[nodes.positive] -= current.imag();
    circuit.irhs[nodes.negative] += current.imag();
}

/// A current through `output` in proportion to the voltage across `control`. A branch current
/// takes the place of either as the pair {branch, kGround}.
class TransconductanceStamp {
public:
    TransconductanceStamp() = default;
    TransconductanceStamp(Circuit& circuit, NodePair output, NodePair control)
        : plus_{circuit.GetMatrixElement(output.positive, control.positive),
                circuit.GetMatrixElement(output.negative, control.negative)},
          minus_{circuit.GetMatrixElement(output.positive, control.negative),
                 circuit.GetMatrixElement(output.negative, control.positive)} {}

    void Add(Real conductance) const { AddTo(&MatrixEntry::real, conductance); }
    void Add(Complex admittance) const {
        AddTo(&MatrixEntry::real, admittance.real());
        AddTo(&MatrixEntry::imag, admittance.imag());
    }

private:
    void AddTo(Real MatrixEntry::*part, Real value) const {
        plus_[0]->*part += value;
        plus_[1]->*part += value;
        minus_[0]->*part -= value;
        minus_[1]->*part -= value;
    }

    MatrixEntry* plus_[2]{};
    MatrixEntry* minus_[2]{};
};

/// A conductance between two nodes.
class ConductanceStamp : public TransconductanceStamp {
public:
    ConductanceStamp() = default;
    ConductanceStamp(Circuit& circuit, Node a, Node b)
        : TransconductanceStamp(circuit, {a, b}, {a, b}), nodes_{a, b} {}

    NodePair Nodes() const { return nodes_; }

    /// Without the matrix, only the companion's current is stamped: for the loads of types that
    /// declare `HasSteadyMatrix`, which pass `loadsMatrix`. Other types always stamp both.
    void Load(Circuit& circuit, const Companion& companion, bool withMatrix = true) const {
        if (withMatrix) Add(companion.conductance);
        StampCurrent(circuit, nodes_, companion.current);
    }

private:
    NodePair nodes_;
};

/// A branch whose current is an unknown that flows from `a` to `b`. Its row reads
/// V(a) - V(b) - impedance * current = rhs[branch].
class BranchStamp {
public:
    BranchStamp() = default;
    BranchStamp(Circuit& circuit, Node a, Node b, Node branch)
        : current_(circuit, {a, b}, {branch, kGround}),
          voltage_(circuit, {branch, kGround}, {a, b}),
          impedance_(circuit.GetMatrixElement(branch, branch)) {}

    void Add(Real resistance = 0) const {
        current_.Add(Real{1});
        voltage_.Add(Real{1});
        impedance_->real -= resistance;
    }
    void Add(Complex impedance) const {
        Add(impedance.real());
        impedance_->imag -= impedance.imag();
    }

private:
    TransconductanceStamp current_;
    TransconductanceStamp voltage_;
    MatrixEntry* impedance_ = nullptr;
};

}  // namespace vorna::VORNA_SOLVER
