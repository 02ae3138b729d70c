/// The commands, menus and keys that all text windows have.
#pragma once

#include "platform/commands/window_layout.h"
#include "shell/shell_commands.h"

namespace vorna {

namespace cmd::text {

inline constexpr Command kSelectAll{"Select &All", "", "Select the entire document", "Ctrl+A"};
inline constexpr Command kGoToLine{"&Go to line", "go-to-line", "Go to a line by its number"};
inline constexpr Command kSetFont{"Set &Font", "text", "Choose the font of the text windows"};
inline constexpr Command kTabWidth{"&Tabstop Width", "", "Set the distance between tab stops"};

}  // namespace cmd::text

/// `viewItems` go at the top of the View menu.
WindowLayout TextWindowLayout(MenuItems viewItems = {});

}  // namespace vorna
