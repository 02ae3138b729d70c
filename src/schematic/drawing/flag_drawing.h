/// Draws net labels, ground and common flags, ports, and the power glyphs of the project modes.
#pragma once

#include "schematic/drawing/sheet_painter.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// From the flag's point to the anchor of its name, which is `textWidth` sheet units wide.
Point FlagTextOffset(const NetFlag& flag, int textWidth, int fontSize);
/// `None` is drawn like `Bottom`.
Justification FlagTextJustification(const NetFlag& flag);

void DrawFlag(SheetPainter& painter, const NetFlag& flag);

/// Whether the point lies on the flag's glyph or on its name.
bool FlagCovers(const NetFlag& flag, Point point, const SchematicFont& font,
                const ModelContext& model);

}  // namespace vorna
