/// Turns the elements and models of a deck into the nodes and device records of a circuit.
#pragma once

#include "engine/core/circuit/circuit.h"

namespace vorna::VORNA_SOLVER {

/// Binds `circuit.deck`. A fault in an element ends the run; one in a model is logged.
void BindDeck(Circuit& circuit);

}  // namespace vorna::VORNA_SOLVER
