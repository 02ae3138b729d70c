/// The keys of a pane block in a plot settings file, written and read.
#pragma once

#include <string>
#include <string_view>

#include "waveform/viewer/model/pane_settings.h"

namespace vorna {

/// Short where that is exact, else with fifteen digits. What is not finite is held within 1e308.
std::string FormatPlotNumber(double value);

/// The lines between a pane block's braces.
std::string FormatPaneKeys(const PaneSettings& pane);

/// What a block without keys means: every switch is off and every limit 0.
PaneSettings EmptyPaneSettings();

/// False if the value is malformed or out of range. An unknown key is passed over.
bool ReadPaneKey(PaneSettings& pane, std::string_view key, std::string_view value);

}  // namespace vorna
