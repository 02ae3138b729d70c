/// The shortcut in force for every command that can be remapped.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/shortcut.h"
#include "settings/shortcut_actions.h"

namespace vorna {

struct ShortcutRow {
    ShortcutAction action;
    std::string_view name;
    std::string_view defaultText;  ///< Empty for no shortcut.
};

/// The remappable commands, in the order in which they are shown and stored.
std::span<const ShortcutRow> ShortcutRows();
std::span<const ShortcutRow> ShortcutRows(ShortcutScope scope);

/// Two commands of one kind of window that have the same shortcut.
struct DuplicateShortcut {
    ShortcutRow earlier;
    ShortcutRow later;
};

class ShortcutTable {
public:
    static constexpr std::size_t kRowCount = 82;

    /// Holds the default shortcuts.
    ShortcutTable();

    Shortcut operator[](ShortcutAction action) const;
    Shortcut& operator[](ShortcutAction action);

    /// The first action of `scope` that has this shortcut.
    std::optional<ShortcutAction> Find(ShortcutScope scope, Shortcut shortcut) const;

    std::optional<DuplicateShortcut> FindDuplicate() const;

    /// A table without a single shortcut goes back to the defaults.
    void FillDefaultsIfNone();

    bool operator==(const ShortcutTable&) const = default;

private:
    std::array<Shortcut, kRowCount> shortcuts_;
};

/// Whether the shortcut lacks the Ctrl or Alt that its key needs in this kind of window.
bool NeedsModifier(ShortcutScope scope, Shortcut shortcut);

/// The status hint shown while a part is carried over a schematic.
std::string FormatRotateMirrorHint(const ShortcutTable& table);

}  // namespace vorna
