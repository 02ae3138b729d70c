/// Commands that several kinds of window put into their menus. A window runs one from code with
/// `context.Commands().Execute(cmd::kControlPanel)`.
#pragma once

#include "platform/commands/standard_commands.h"

namespace vorna::cmd {

// Handled by the application and the main frame.
inline constexpr Command kNewSchematic{"&New Schematic", "new", "Create a new schematic", "Ctrl+N"};
inline constexpr Command kNewSymbol{"New S&ymbol", "new-symbol", "Create a new symbol"};
inline constexpr Command kOpen{"&Open...", "open", "Open an existing document", "Ctrl+O"};
inline constexpr Command kFind{"&Find", "find", "Search for text string in deck", "Ctrl+F"};
inline constexpr Command kPrintMonochrome{
    "Print &Monochrome", "monochrome",
    "Set the print mode to be black and white even if the printer can do color"};
inline constexpr Command kControlPanel{"&Control Panel", "control-panel",
                                       "Edit the simulation and program options"};
inline constexpr Command kColorPreferences{"Color Preferences", "colors",
                                           "Edit the waveform, schematic and netlist colors"};
inline constexpr Command kSyncRelease{"Sync Release", "sync",
                                      "Update the program, its models and its examples"};
inline constexpr Command kTileHorizontally{"&Tile Windows Horizontally", "tile-horizontal",
                                           "Arrange the windows one above the other"};
inline constexpr Command kTileVertically{"Tile Windows Vertically", "tile-vertical",
                                         "Arrange the windows side by side"};
inline constexpr Command kCascade{"Cascade Windows", "cascade",
                                  "Arrange the windows so that they overlap"};
inline constexpr Command kCloseEverything{"Close Everything", "close-all",
                                          "Close all open documents"};

// For views to bind. The frame's toolbar always shows Run and Halt.
inline constexpr Command kRun{"&Run", "run", "Run the simulation"};
inline constexpr Command kPause{"&Pause", "pause", "Pause the simulation"};
inline constexpr Command kHalt{"&Halt", "halt", "Halt the simulation"};

}  // namespace vorna::cmd
