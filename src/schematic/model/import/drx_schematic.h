/// Importing the older editor's text schematics, with the symbols that they use.
#pragma once

#include <filesystem>
#include <optional>

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// Ten times the version of a Drx text schematic ("*version 1.2 0" gives 12); 0 for a file that
/// cannot be read or is none.
int DrxTextVersion(const std::filesystem::path& file);

/// The imported sheet with its nets named, or nothing when the file cannot be read. Symbols that
/// the schematic defines are written beside it into `directory`; those that it only uses are
/// translated from the libraries unless they have been before.
std::optional<Sheet> ConvertDrxSchematic(const std::filesystem::path& directory,
                                         const std::filesystem::path& file,
                                         const ModelContext& context);

/// Removes the instances whose symbol was found but has no pins.
void RemovePinlessInstances(Sheet& sheet);

}  // namespace vorna
