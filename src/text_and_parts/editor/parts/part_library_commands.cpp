/*
 * Builds one Edit list, with the record commands and the clipboard commands parted by a separator,
 * and puts it into the window layout beside a toolbar and fixed keys for the clipboard.
 */
#include "text_and_parts/editor/parts/part_library_commands.h"

#include "shell/shell_commands.h"

namespace vorna {

MenuItems PartLibraryEditItems() {
    using namespace cmd;
    return {parts::kInsert, parts::kDelete, parts::kModify, parts::kAdd, parts::kSortUnique,
            kSeparator,     kCut,           kCopy,          kPaste};
}

WindowLayout PartLibraryWindowLayout() {
    using namespace cmd;
    return {
        .menus = {{"&Edit", PartLibraryEditItems()}},
        .toolbar = {kCut, kCopy, kPaste},
        .fixedKeys = {{"Shift+Del", kCut}, {"Ctrl+Insert", kCopy}, {"Shift+Insert", kPaste}},
    };
}

}  // namespace vorna
