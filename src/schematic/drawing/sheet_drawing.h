/// Draws a whole sheet, and the items that only sheets have.
#pragma once

#include <functional>
#include <string>

#include "schematic/drawing/sheet_painter.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

struct SheetDrawingOptions {
    bool showRunMarks = true;
    /// Components, flags and texts that hold this text are highlighted.
    std::string findText = {};
    /// Chooses the nets whose wires and flags are highlighted; may be empty.
    std::function<bool(const std::string& net)> isHighlightedNet = {};
};

/// Records that carry an edit mark are left to the tool that is working on them, except for
/// instances marked `drawnNormally`.
void DrawSheet(SheetPainter& painter, const Sheet& sheet, const SheetDrawingOptions& options = {});

void DrawSheetText(SheetPainter& painter, const SchematicText& text);
void DrawWire(SheetPainter& painter, const Wire& wire);
void DrawBusTap(SheetPainter& painter, const BusTap& tap);

/// True when an attribute holds the text as a whole word, ignoring case; "u" finds a micro sign.
bool InstanceMatchesFind(const SymbolInstance& instance, std::string_view text);

}  // namespace vorna
