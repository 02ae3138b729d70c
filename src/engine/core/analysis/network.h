/// The network parameters that `.net` adds to an AC analysis.
#pragma once

#include <vector>

#include "engine/api/save_selection.h"
#include "engine/core/analysis/ports.h"

namespace vorna::VORNA_SOLVER {

/// The network is what lies between the source, with its series resistance, and the load resistor.
/// Each port is driven in turn and the voltages and currents at both are read. Every kind of
/// parameter then follows from those two states directly, so that one which does not exist (the Z
/// of a series element) cannot spoil the others.
class NetworkAnalyzer {
public:
    NetworkAnalyzer(Circuit& circuit, const NetworkCard& card);

    std::vector<OfferedVariable> Offers() const;
    /// In the order of the offers, from the complex matrix as it is factored.
    std::vector<Complex> Measure();

private:
    struct State;
    State Respond(bool driveOutput);

    Circuit& circuit_;
    const NetworkCard& card_;
    Port source_;
    std::optional<PortVector> output_;
    Real loadConductance_ = 0;
    Real inputReference_ = 1;
    Real outputReference_ = 1;
    std::vector<Real> real_, imag_;
};

}  // namespace vorna::VORNA_SOLVER
