/*
 * Builds the menus, toolbar and key table that text windows share, around whatever View items the
 * caller passes in.
 */
#include "text_and_parts/editor/text/text_commands.h"

namespace vorna {

// Select All has no row among the fixed keys, since its own Command carries Ctrl+A. Where a
// command has several keys their order matters: Ctrl+Z stands before F9, so Undo shows Ctrl+Z.
WindowLayout TextWindowLayout(MenuItems viewItems) {
    using namespace cmd;
    viewItems.insert(viewItems.end(), {kSeparator, text::kSetFont, text::kTabWidth});
    return {
        .menus = {{"&Edit",
                   {kUndo, kRedo, kSeparator, kCut, kCopy, kPaste, text::kSelectAll, kSeparator,
                    kFind, text::kGoToLine}},
                  {"&View", viewItems}},
        .toolbar = {kCut, kCopy, kPaste, kSeparator, kUndo, kRedo, kSeparator, kFind,
                    text::kGoToLine},
        // The first key of each command is the one that its menu item shows.
        .fixedKeys = {{"Ctrl+Z", kUndo},
                      {"Ctrl+X", kCut},
                      {"Ctrl+C", kCopy},
                      {"Ctrl+V", kPaste},
                      {"F9", kUndo},
                      {"Alt+Back Space", kUndo},
                      {"Shift+F9", kRedo},
                      {"Shift+Del", kCut},
                      {"Ctrl+Insert", kCopy},
                      {"Shift+Insert", kPaste},
                      {"Ctrl+G", text::kGoToLine}},
    };
}

}  // namespace vorna
