/// Where the small-signal analyses drive a circuit and where they read it.
#pragma once

#include <span>

#include "engine/core/circuit/circuit.h"
#include "engine/frontend/analysis_cards.h"

namespace vorna::VORNA_SOLVER {

/// The difference of two unknowns, scaled. Applied to a solution it reads a voltage or a current;
/// written into a right-hand side it is a unit stimulus.
struct PortVector {
    NodePair nodes;
    Real scale = 1;

    Real Read(std::span<const Real> solution) const {
        return scale * (solution[nodes.positive] - solution[nodes.negative]);
    }
    Complex Read(std::span<const Real> real, std::span<const Real> imag) const {
        return {Read(real), Read(imag)};
    }
    /// Makes this the only stimulus of `rhs`.
    void Drive(std::span<Real> rhs) const;
};

/// The named independent source; any other name ends the run.
Port FindSource(const Circuit& circuit, const std::string& name);

/// One volt or one ampere of a source, which has its branch if it is a voltage source.
PortVector UnitStimulus(const Port& source);

/// What `V(a,b)` or `I(device)` reads.
struct OutputPort {
    PortVector reading;
    std::optional<Port> device;  ///< whose current it is
};

OutputPort FindOutput(Circuit& circuit, const OutputProbe& probe);

}  // namespace vorna::VORNA_SOLVER
