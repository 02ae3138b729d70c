/// The grammar of the element cards other than X: which words are nodes, which is the model, and
/// what the values without a name mean.
#pragma once

#include <vector>

#include "engine/frontend/deck.h"

namespace vorna {

class ModelResolver;

/// Appends the card's elements: one, or for K one per pair of inductors. Their nodes are still the
/// lower-case names on the card.
void ReadElementCard(const NetlistCard& card, const Scope& scope, ModelResolver& models,
                     std::vector<DeckElement>& elements);

}  // namespace vorna
