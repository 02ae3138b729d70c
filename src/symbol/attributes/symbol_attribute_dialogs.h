/// The symbol editor's two lists of attributes.
#pragma once

#include <optional>

#include "schematic/model/model_context.h"
#include "schematic/model/records/symbol_def.h"

namespace vorna {

/// Edits the type and the attribute values. The symbol as it is to be; nothing unless it changed.
std::optional<SymbolDef> RunSymbolAttributeEditorDialog(const SymbolDef& symbol,
                                                        const ModelContext& model);

/// Asks which attribute is to get a window; nothing when none was chosen.
std::optional<AttributeId> RunAddAttributeWindowDialog(const ModelContext& model);

}  // namespace vorna
