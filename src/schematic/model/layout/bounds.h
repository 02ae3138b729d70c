/// The boxes around symbols, instances and sheets, by which editors scroll, fit and print.
#pragma once

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// The box of an arc, taken as circular. A mirrored arc runs the other way round.
Box ArcExtents(const GraphicArc& arc, bool mirrored = false);

/// The box of a symbol's shapes and pins, without texts.
Box ComputeSymbolBounds(const SymbolDef& symbol);

enum class ArcBounds { Exact, WholeEllipse };

/// Sets the instance's `bounds` and `bodyBounds`.
void ComputeInstanceBounds(SymbolInstance& instance, const ProfileSettings& settings,
                           ArcBounds arcs = ArcBounds::Exact);

/// Sets the bounds of the sheet and its instances, and enlarges the sheet to hold them. On the
/// way, texts without a place become Left and value suffixes are tidied.
void ComputeSheetBounds(Sheet& sheet, const ModelContext& context);

/// The flag's directions, reduced to the horizontal one for a port that has exactly one.
DirectionMask FlagLayoutMask(const NetFlag& flag);

}  // namespace vorna
