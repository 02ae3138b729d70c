/// The colours that each tab of the palette editor lists.
#pragma once

#include <string>
#include <vector>

#include "settings/color_tables.h"

namespace vorna {

enum class PaletteTab { Waveform, Schematic, Netlist };

/// The items of the waveform tab that follow its twelve traces.
enum class WaveformItem { Axis = WaveformColorTable::kTraceCount, InactiveAxis, Grid, Background };

enum class NetlistItem { Normal, Comment, DotCommand, Continuation, Background };

struct PaletteItem {
    std::string name;
    Rgb* color;
};

/// In the order of `WaveformItem`, `SchematicColor` or `NetlistItem`.
std::vector<PaletteItem> PaletteItems(ColorTables& colors, PaletteTab tab);

/// Copies the colours of one tab and leaves the others.
void CopyTabColors(const ColorTables& from, ColorTables& to, PaletteTab tab);

}  // namespace vorna
