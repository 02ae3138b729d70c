/// What every symbol reader does with the pins once it has read them.
#pragma once

#include <span>

#include "schematic/model/model_context.h"
#include "schematic/model/records/symbol_def.h"

namespace vorna {

/// When no pin has a SPICE order, derives them from the pins' names and the symbol's prefix.
void DefaultPinOrder(SymbolDef& symbol, const ModelContext& context);

/// Keeps pins of equal order as they are.
void SortPinsByOrder(std::span<SymbolPin> pins);

/// Numbers the pins 1, 2, 3 ... as they stand.
void RenumberPins(std::span<SymbolPin> pins);

/// Tells the user when, among the sorted pins, only some have an order or two have the same.
void CheckPinOrder(const SymbolDef& symbol, const ModelContext& context);

/// Finds for each pin without a label the edge of the symbol on which it lies.
void ComputePinSides(SymbolDef& symbol);

}  // namespace vorna
