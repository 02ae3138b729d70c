/// The main frame's own commands, and its menus and toolbar around those of the active window.
#pragma once

#include "platform/commands/window_layout.h"
#include "shell/shell_commands.h"

namespace vorna {

class AppContext;

namespace cmd {

inline constexpr Command kNewCapacitorLibrary{"&Capacitor", "capacitor",
                                              "Create a new capacitor library"};
inline constexpr Command kNewInductorLibrary{"&Inductor", "inductor",
                                             "Create a new inductor library"};
inline constexpr Command kNewResistorLibrary{"&Resistor", "resistor",
                                             "Create a new resistor library"};
inline constexpr Command kExit{"E&xit", "exit", "Quit the application; prompts to save documents"};
inline constexpr Command kWindowTabs{"Window Tabs", "window-tabs", "Show or hide the window tabs"};
inline constexpr Command kHelpTopics{"&Help Topics", "help", "List Help topics", "F1"};
inline constexpr Command kAbout{"&About Wendril", "about",
                                "Display program information and version number"};

}  // namespace cmd

MenuItems MenuBarItems(const WindowLayout& active, AppContext& context);
MenuItems ToolBarItems(const WindowLayout& active);

/// The pop-up menu of the frame's empty area.
MenuItems FramePopupItems(AppContext& context);

}  // namespace vorna
