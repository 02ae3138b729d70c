#include "text_and_parts/editor/text/text_commands.h"

namespace vorna {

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
        .fixedKeys = {{"Ctrl+Z", kUndo},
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
