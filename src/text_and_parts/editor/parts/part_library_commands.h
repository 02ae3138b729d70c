/// The commands, menus and keys of the part library windows.
#pragma once

#include "platform/commands/window_layout.h"

namespace vorna {

namespace cmd::parts {

inline constexpr Command kInsert{"&Insert", "", "Insert an entry at the current point"};
inline constexpr Command kDelete{"&Delete", "", "Delete the current entry"};
inline constexpr Command kModify{"&Modify", "", "Edit the current entry"};
inline constexpr Command kAdd{"&Add", "", "And a new entry to the end of the list"};
inline constexpr Command kSortUnique{"&Sort+Unique", "", "Sort all entries and delete duplicates"};

}  // namespace cmd::parts

/// The Edit menu's entries, which are also the context menu.
MenuItems PartLibraryEditItems();

WindowLayout PartLibraryWindowLayout();

}  // namespace vorna
