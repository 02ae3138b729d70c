/*
 * Multiplies the positions in a symbol or a sheet by four, in place. Both entry points share the
 * helpers for shapes, texts and attribute windows, and add what is particular to pins, instances,
 * wires, flags and taps.
 */
#include "schematic/model/files/version3.h"

namespace vorna {
namespace {

constexpr int kScale = 4;
/// Version 3 anchors a sheet's text this far above its middle.
constexpr int kTextDrop = 6;

void Scale(std::same_as<Point> auto&... points) {
    ((points = points * kScale), ...);
}

void ScaleGraphics(Graphics& graphics) {
    for (auto* shapes : {&graphics.lines, &graphics.rectangles, &graphics.circles}) {
        for (GraphicShape& shape : *shapes) Scale(shape.p1, shape.p2);
    }
    for (GraphicArc& arc : graphics.arcs) Scale(arc.p1, arc.p2, arc.p3, arc.p4);
    for (SchematicText& text : graphics.texts) Scale(text.position);
}

void ScaleWindows(std::vector<Attribute>& attributes) {
    for (Attribute& attribute : attributes) Scale(attribute.window.position);
}

}  // namespace

void ScaleVersion3Symbol(SymbolDef& symbol) {
    if (symbol.version != 3) return;
    ScaleGraphics(symbol);
    ScaleWindows(symbol.attributes);
    for (SymbolPin& pin : symbol.pins) {
        Scale(pin.position);
        pin.labelOffset *= kScale;
    }
    // Marks the symbol as converted, so that a second call returns at once instead of scaling it
    // again.
    symbol.version = 4;
}

void ScaleVersion3Sheet(Sheet& sheet) {
    for (SchematicText& text : sheet.texts) {
        // The drop is in version 3 units, so it has to be added before ScaleGraphics: y = 10
        // becomes (10 + 6) * 4 = 64.
        text.position.y += kTextDrop;
        text.justification = Justification::Left;
    }
    ScaleGraphics(sheet);
    for (SymbolInstance& instance : sheet.instances) {
        Scale(instance.transform.origin);
        ScaleWindows(instance.attributes);
    }
    for (Wire& wire : sheet.wires) Scale(wire.p1, wire.p2);
    for (NetFlag& flag : sheet.flags) Scale(flag.position);
    for (BusTap& tap : sheet.busTaps) Scale(tap.p1, tap.p2);
}

}  // namespace vorna
