/// Reads a netlist file with all the files that it includes.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/frontend/reader/definition.h"

namespace vorna {

/// Throws EngineError.
std::shared_ptr<NetlistDefinition> ReadDefinition(const std::filesystem::path& file,
                                                  const FrontEndSettings& settings,
                                                  FrontEndHost& host, RunLog& log);

/// Looks for a file that a card names: beside the card's own file, among the standard libraries
/// (only if `isLibrary`), among the standard subcircuits, and beside the netlist.
std::optional<std::filesystem::path> FindNamedFile(std::string_view name, const NetlistCard& card,
                                                   const NetlistDefinition& definition,
                                                   bool isLibrary);

}  // namespace vorna
