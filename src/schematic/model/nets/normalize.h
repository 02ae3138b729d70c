/// Bringing a freely drawn sheet into its canonical form and rebuilding all that is derived.
#pragma once

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// What becomes of a wire that is drawn twice.
enum class DoubledWires {
    KeepOne,     ///< Also sorts the wires, which fixes the numbering of the nets.
    RemoveBoth,  ///< Drawing over a wire erases it.
};

void NormalizeSheet(Sheet& sheet, const ModelContext& context,
                    DoubledWires doubled = DoubledWires::KeepOne);

/// Rebuilds junctions, flag directions, bounds and unmerged nets, taking the wires as they are.
void RebuildConnections(Sheet& sheet, const ModelContext& context);

/// The light variant, for edits that leave the connections alone.
void TidySheet(Sheet& sheet, const ModelContext& context);

}  // namespace vorna
