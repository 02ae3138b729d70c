/// Inductors that a K statement on the sheet names are drawn with a phasing dot.
#pragma once

#include <string_view>

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// Switches each coupled plain inductor to the symbol with a dot; true when there was one.
bool MarkCoupledInductors(Sheet& sheet, const ModelContext& context);

/// True when a K statement outside any subcircuit names the inductor.
bool IsInductorCoupled(const Sheet& sheet, std::string_view name);

/// True for a text that begins like "K1 L1".
bool IsMutualInductanceLine(std::string_view text);

}  // namespace vorna
