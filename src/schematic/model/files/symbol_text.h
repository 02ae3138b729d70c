/// The text format of symbols (.asy).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "schematic/model/model_context.h"
#include "schematic/model/records/symbol_def.h"

namespace vorna {

/// Reads the text of the symbol file `path`. Malformed lines are dropped with a warning.
SymbolDef ReadSymbolText(std::string_view text, const std::filesystem::path& path,
                         const ModelContext& context);

/// Reads a symbol file without entering it in the table; nothing when it is not readable as one.
std::optional<SymbolDef> ReadSymbolFile(const std::filesystem::path& path,
                                        const ModelContext& context);

std::string WriteSymbolText(const SymbolDef& symbol);

std::string_view SymbolTypeName(SymbolType type);

}  // namespace vorna
