/// Draws shapes, symbols and placed components.
#pragma once

#include "schematic/drawing/sheet_painter.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

struct ShapeOptions {
    InstanceTransform placement = {};
    bool fillRectangles = false;
    bool skipEdited = false;  ///< Leaves out the shapes that carry an edit mark.
};

/// The rectangles, lines, circles and arcs of a sheet or symbol, without its texts.
void DrawShapes(SheetPainter& painter, const Graphics& graphics, const ShapeOptions& options = {});

void DrawSymbolText(SheetPainter& painter, const SchematicText& text,
                    const InstanceTransform& placement = {}, AnchorMark mark = AnchorMark::Yes);
void DrawPinLabel(SheetPainter& painter, const SymbolPin& pin,
                  const InstanceTransform& placement = {});
/// The attribute's text at its window, whether that is visible or not; nothing for a comment.
void DrawAttributeText(SheetPainter& painter, const SymbolInstance& instance,
                       const Attribute& attribute);

struct InstanceOptions {
    bool showPinMarks = false;  ///< Marks unconnected pins whatever the settings say.
    bool showRunMarks = false;
};

/// An attribute window that carries an edit mark is left to the tool that moves it.
void DrawSymbolInstance(SheetPainter& painter, const SymbolInstance& instance,
                        const InstanceOptions& options = {});

/// The values that go into the netlist although the sheet does not show them.
void DrawHiddenAttributeValues(SheetPainter& painter, const SymbolInstance& instance);

}  // namespace vorna
