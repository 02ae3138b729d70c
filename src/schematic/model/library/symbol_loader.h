/// Loading symbols into the table by name, and resolving the instances of a sheet.
#pragma once

#include <filesystem>
#include <string_view>

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// Loads a symbol file into the table, refilling its entry if it has one. Null, with the entry as
/// it was, when the file cannot be read.
const SymbolDef* OpenSymbolFile(const std::filesystem::path& file, const ModelContext& context);

/// The symbol of that name or path, loaded if need be; `directory` (may be empty) is tried first.
const SymbolDef* FindSymbol(std::string_view name, const std::filesystem::path& directory,
                            const ModelContext& context);

/// Reloads every entry that is named like the file. Sheets that use them must be normalised again.
void ReloadSymbolsNamedLike(const std::filesystem::path& file, const ModelContext& context);

/// Binds each instance to its symbol and lets it inherit the attributes. Returns true, after
/// listing them to the user, when symbols are missing.
bool ResolveSheetSymbols(Sheet& sheet, const std::filesystem::path& directory,
                         const ModelContext& context);

}  // namespace vorna
