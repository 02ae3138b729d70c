/// Files of version 3 count in units four times as large as those of version 4.
#pragma once

#include "schematic/model/records/sheet.h"

namespace vorna {

/// Converts a symbol whose version is 3, and leaves any other alone.
void ScaleVersion3Symbol(SymbolDef& symbol);

/// Converts a sheet just read from a file of version 3, before anything is derived from it.
void ScaleVersion3Sheet(Sheet& sheet);

}  // namespace vorna
