/// Enters the dot cards that define nothing into the deck.
#pragma once

#include "engine/frontend/deck.h"

namespace vorna {

/// Reads the ".options" and ".temp" cards of the top level.
std::vector<DeckOption> ReadOptions(const Scope& topLevel);

/// Reads the analyses, ".save", ".ic", ".nodeset", ".meas" and the like. Of a subcircuit's cards
/// only ".ic" and ".nodeset" count.
void ReadDirectives(const Scope& scope, Deck& deck, RunLog& log);

/// The text with each {expression} or 'expression' of parameters replaced by its value.
std::string SubstituteParameters(std::string_view text, const Scope& scope);

}  // namespace vorna
