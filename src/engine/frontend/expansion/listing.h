/// The expanded listing that ".options list" asks for.
#pragma once

#include "engine/frontend/deck.h"

namespace vorna {

/// Logs the deck's elements and models with their parameters evaluated, leaving out whatever came
/// from an enciphered file.
void LogExpandedListing(const Deck& deck, RunLog& log);

}  // namespace vorna
