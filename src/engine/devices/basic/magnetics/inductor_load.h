/// The large-signal equations of an inductor: its flux, integrated over the time step and stamped.
#pragma once

#include "engine/devices/basic/magnetics/inductor.h"

namespace vorna::VORNA_SOLVER {

/// An inductor's entries in the state vectors, counted from its `stateBase`.
struct InductorState {
    enum { kFlux, kFluxVoltage, kShuntCharge, kShuntCurrent, kCurrent, kCurrentSlope, kCount };
};

void LoadInductor(Circuit& circuit, Inductor& inductor);
void TruncateInductor(const Circuit& circuit, const Inductor& inductor, Real& step);

}  // namespace vorna::VORNA_SOLVER
