#include "app/palette/palette_items.h"

#include <fmt/printf.h>

namespace vorna {
namespace {

constexpr const char* kSchematicNames[] = {
    "Wires",           "Junctions", "Component body",       "Graphic Flag", "Component Fill-in",
    "Component Text",  "Flag Text", "SPICE Directive Text", "Comment Text", "Unconnected Pin",
    "Highlight Color", "Grid",      "Background",
};

std::vector<PaletteItem> ItemsOf(WaveformColorTable& table) {
    std::vector<PaletteItem> items;
    for (std::size_t trace = 0; trace < WaveformColorTable::kTraceCount; ++trace) {
        items.push_back({fmt::sprintf("Trace %5s", fmt::sprintf("V(%d)", trace + 1)),
                         &table.entries[WaveformColorTable::kFirstTrace + trace]});
    }
    items.push_back({"Axis", &table.entries[WaveformColorTable::kAxis]});
    items.push_back({"Inactive Axis", &table.inactiveAxis});
    items.push_back({"Grid", &table.grid});
    items.push_back({"Background", &table.entries[WaveformColorTable::kBackground]});
    return items;
}

std::vector<PaletteItem> ItemsOf(SchematicColorTable& table) {
    std::vector<PaletteItem> items;
    for (Rgb& color : table.entries) items.push_back({kSchematicNames[items.size()], &color});
    return items;
}

std::vector<PaletteItem> ItemsOf(NetlistTextColors& colors) {
    return {
        {"Normal Text", &colors.normal},     {"Comment Text", &colors.comment},
        {"Dot command", &colors.dotCommand}, {"Continuation Text", &colors.continuation},
        {"Background", &colors.background},
    };
}

}  // namespace

std::vector<PaletteItem> PaletteItems(ColorTables& colors, PaletteTab tab) {
    if (tab == PaletteTab::Waveform) return ItemsOf(colors.waveform);
    if (tab == PaletteTab::Schematic) return ItemsOf(colors.schematic);
    return ItemsOf(colors.netlist);
}

void CopyTabColors(const ColorTables& from, ColorTables& to, PaletteTab tab) {
    switch (tab) {
        case PaletteTab::Waveform: to.waveform = from.waveform; break;
        case PaletteTab::Schematic: to.schematic = from.schematic; break;
        case PaletteTab::Netlist: to.netlist = from.netlist; break;
    }
}

}  // namespace vorna
