/// Flattens the hierarchy: every subcircuit call is replaced by the elements of its body.
#pragma once

#include "engine/frontend/deck.h"

namespace vorna {

class ModelResolver;

/// Fills the deck's elements, calls and shorted devices, and adds a scope to the storage for each
/// call, in the order of the calls.
void ExpandElements(DeckStorage& storage, ModelResolver& models, Deck& deck);

}  // namespace vorna
