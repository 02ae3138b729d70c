/// A symbol: the drawing of a component with its pins and default attributes. A plain value.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "schematic/model/records/attribute.h"
#include "schematic/model/records/graphics.h"

namespace vorna {

enum class SymbolType { Block, Cell, Component, Gate, Pin, Master, Graphic, Ripper };

struct SymbolPin {
    std::string name;
    Point position;
    Justification justification = Justification::None;  ///< Of the label; None shows no label.
    int labelOffset = 0;
    /// For a pin without a label, the edge of the symbol on which it lies: Left, Right, Top,
    /// Bottom.
    Justification side = Justification::None;
    int spiceOrder = 0;  ///< The pin's place on the element line, from 1.
    EditMarks marks = {};

    /// False for a pin whose name begins with a backslash: wires do not connect to it.
    bool IsWireable() const { return !name.starts_with('\\'); }
};

struct SymbolDef : Graphics {
    SymbolType type = SymbolType::Block;
    int version = 4;
    std::filesystem::path path;  ///< The file it was loaded from, spelled as on disk.
    std::vector<Attribute> attributes;
    std::vector<SymbolPin> pins;  ///< In SPICE order once read.
};

/// Calls `visit` with each list of records that carry marks, attribute windows excepted.
template <class Visitor>
void ForEachItemList(SymbolDef& symbol, Visitor visit) {
    visit(symbol.texts);
    visit(symbol.pins);
    visit(symbol.lines);
    visit(symbol.rectangles);
    visit(symbol.circles);
    visit(symbol.arcs);
}

}  // namespace vorna
