/// Finding symbols, block schematics and subcircuit files by the names that files give them.
/// Names may use either separator and any letter case; a `directory` may be empty.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/model_context.h"

namespace vorna {

struct SymbolDef;

std::optional<std::filesystem::path> FindSymbolFile(std::string_view name,
                                                    const std::filesystem::path& directory,
                                                    const ModelContext& context);
std::optional<std::filesystem::path> FindBlockSchematic(std::string_view name,
                                                        const std::filesystem::path& directory,
                                                        const ModelContext& context);
/// Looks in the directory, then in the project's schematic and model directories.
std::optional<std::filesystem::path> FindProjectSubcircuitFile(
    std::string_view fileName, const std::filesystem::path& directory, const ModelContext& context);
/// Looks in the installation's lib/cmp and lib/sub, then in the directory.
std::optional<std::filesystem::path> FindSubcircuitFile(std::string_view fileName,
                                                        const std::filesystem::path& directory,
                                                        const ModelContext& context);

/// The one modified later, `b` on a tie; a file that does not exist loses.
std::optional<std::filesystem::path> NewerFile(const std::filesystem::path& a,
                                               const std::filesystem::path& b);

/// The subcircuits that a netlist file defines at its top level.
std::vector<std::string> ListSubcktNames(const std::filesystem::path& file,
                                         const ModelContext& context);

/// The part of a name after its last separator.
std::string_view BareName(std::string_view name);
/// The file name without ".asy" or ".sym".
std::string SymbolNameFromPath(const std::filesystem::path& path);
/// The file name without ".asc" or ".sch".
std::string SchematicNameFromPath(const std::filesystem::path& path);
/// The symbol's name in lower case, as its Type attribute and netlists have it.
std::string FoldedSymbolName(const SymbolDef& symbol);

/// True when the name, taken as a path within the library, is that of a text symbol.
bool IsLibrarySymbolName(std::string_view name, const SymbolTable& symbols);

/// The name that a schematic file stores: relative to the library, with backslashes, for a symbol
/// that lies there, else the bare name.
std::string SymbolNameForFile(std::string_view name, const SymbolTable& symbols);

}  // namespace vorna
