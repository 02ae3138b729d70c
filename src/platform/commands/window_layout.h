/// How a kind of window describes its menus, its toolbar and its keys. The main frame shows the
/// description of the active window between its own File, Tools, Window and Help menus.
///
///     WindowLayout{
///         .menus = {{"&Edit", {cmd::kUndo, cmd::kRedo, kSeparator, {"&Draw", {kLine, kArc}}}}},
///         .toolItems = {cmd::kCopyBitmap, {cmd::kWriteMetafile, "Write plot to a .wmf file"}},
///         .toolbar = {cmd::kUndo, cmd::kRedo, kSeparator, kLine},
///         .shortcuts = {{SymbolAction::Undo, cmd::kUndo}, {SymbolAction::DrawLine, kLine}},
///         .fixedKeys = {{"Del", kDeleteMode}},
///     };
#pragma once

#include <functional>
#include <vector>

#include "platform/commands/command.h"
#include "settings/shortcut_actions.h"

class QMenu;

namespace vorna {

struct MenuItem;
using MenuItems = std::vector<MenuItem>;

/// A command, a submenu, a separator, or entries that are made each time the menu opens.
struct MenuItem {
    using Filler = std::function<void(QMenu&)>;

    MenuItem() = default;
    /// `ownText` replaces the command's text in this one place.
    MenuItem(const Command& target, const char* ownText = nullptr)
        : command(&target), text(ownText ? ownText : target.text) {}
    MenuItem(const char* title, MenuItems subitems) : text(title), items(std::move(subitems)) {}
    explicit MenuItem(Filler filler) : fill(std::move(filler)) {}

    const Command* command = nullptr;
    const char* text = nullptr;
    MenuItems items;
    Filler fill;
};

inline const MenuItem kSeparator;

/// Gives a command the key that the user has chosen for a row of the shortcut tables.
struct RemappableKey {
    ShortcutAction action;
    std::reference_wrapper<const Command> command;
};

/// A further key of a command in one kind of window, in the text form of shortcuts.
struct FixedKey {
    const char* key;
    std::reference_wrapper<const Command> command;
};

struct WindowLayout {
    const char* saveText = nullptr;  ///< These two reword Save and Save As.
    const char* saveAsText = nullptr;
    MenuItems fileItems;  ///< In the File menu, after Save As.
    MenuItems menus;      ///< Whole menus, between File and Tools.
    MenuItems toolItems;  ///< At the top of the Tools menu.
    MenuItems toolbar;    ///< After the frame's own buttons.
    std::vector<RemappableKey> shortcuts;
    std::vector<FixedKey> fixedKeys;
};

}  // namespace vorna
