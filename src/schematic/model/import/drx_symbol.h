/// Translating the older editor's symbol definitions, from a library or from inside a schematic,
/// into symbols of our own.
#pragma once

#include <string_view>

#include "schematic/model/records/symbol_def.h"

namespace vorna {

/// Adds the definition of the symbol `name` from the text of a Drx file, with that of its "ako"
/// base first. A symbol that the text lacks leaves the definition as it was; a base that names a
/// symbol already being read is passed over.
void ConvertDrxSymbol(std::string_view fileText, std::string_view name, SymbolDef& symbol);

/// Orders the pins by the names that follow '%' in the template (the Prefix) and drops those that
/// it does not name. A symbol without template keeps its pins.
void ApplyDrxTemplatePinOrder(SymbolDef& symbol);

/// Moves everything but the attribute windows so that the leftmost, then topmost, pin lies at the
/// origin.
void MoveOriginToFirstPin(SymbolDef& symbol);

}  // namespace vorna
