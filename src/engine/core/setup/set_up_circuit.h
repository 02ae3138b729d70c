/// Takes a circuit from its deck to equations that are ready to be solved.
#pragma once

#include <vector>

#include "engine/core/circuit/circuit.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {

/// Binds the deck's elements, which it takes, tells the circuit its analysis, sets up every device
/// and checks the topology. The options must be in place.
void SetUpCircuit(Circuit& circuit, std::vector<DeckElement> elements);

/// Brings every device to the circuit's temperature.
void UpdateTemperatures(Circuit& circuit);

}  // namespace vorna::VORNA_SOLVER
