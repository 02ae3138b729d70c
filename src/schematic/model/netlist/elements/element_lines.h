/// The element lines of one sheet: a line for each component, or for each member of an array.
#pragma once

#include "schematic/model/netlist/netlist_draft.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// A sheet drawn as a subcircuit may carry a test jig, whose parts are marked "exterior".
enum class ExteriorParts { Keep, LeaveOut };

bool IsExteriorPart(const SymbolInstance& instance, const ProfileSettings& settings);

/// Also notes in the draft the models, libraries and definitions that the lines need.
void NetlistSheet(NetlistDraft& draft, Sheet& sheet, ExteriorParts exterior);

}  // namespace vorna
