/// Turns the elements and models of a deck into the nodes and device records of a circuit.
#pragma once

#include <vector>

#include "engine/core/circuit/circuit.h"
#include "engine/frontend/deck.h"

namespace vorna::VORNA_SOLVER {

/// Binds the elements of `circuit.deck`, which have been taken from it and are freed meanwhile: a
/// large circuit's text would otherwise stay beside its devices. A fault in an element ends the
/// run; one in a model is logged.
void BindDeck(Circuit& circuit, std::vector<DeckElement> elements);

}  // namespace vorna::VORNA_SOLVER
