/// The large-signal equations of an inductor: its flux, integrated over the time step and stamped.
#pragma once

#include "engine/devices/basic/magnetics/inductor.h"

namespace vorna::VORNA_SOLVER {

/// An inductor's entries in the state vectors, counted from its `stateBase`.
struct InductorState {
    enum { kFlux, kFluxVoltage, kShuntCharge, kShuntCurrent, kCurrent, kCount };
};

void LoadInductor(Circuit& circuit, Inductor& inductor);

}  // namespace vorna::VORNA_SOLVER
