/// The simulator names the currents into a subcircuit after its ports; a schematic knows the pins
/// of the symbol, which stand in the same order.
#pragma once

#include <filesystem>

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

class RawDataset;

/// Renames the pin currents of the subcircuits of the sheet, and of those inside its blocks,
/// after the pins of their symbols. `file` is the sheet's, for finding the blocks' schematics.
void RenameHierarchyPinCurrents(const Sheet& sheet, const std::filesystem::path& file,
                                const ModelContext& context, RawDataset& dataset);

}  // namespace vorna
