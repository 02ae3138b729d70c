/*
 * Covers the text forms of keyboard shortcuts and the table that maps them to actions. Parsing and
 * formatting are checked against each other for the named keys and against fixed strings for the
 * special cases. The table tests start from the default assignments, so a change of defaults can
 * break them too.
 */
#include <gtest/gtest.h>

#include "settings/shortcut_table.h"

namespace vorna {
namespace {

TEST(Shortcut, EveryNamedKeySurvivesItsTextFormWithAnyModifiers) {
    for (int code = 1; code < 256; ++code) {
        const Key key = static_cast<Key>(code);
        // A code without a name has no text form that could be read back.
        if (KeyName(key).empty()) continue;
        // The three low bits stand for the three modifier flags, so 5 sets the first and the last,
        // and 0 to 7 cover all combinations.
        for (int held = 0; held < 8; ++held) {
            const Shortcut shortcut{key, (held & 1) != 0, (held & 2) != 0, (held & 4) != 0};
            EXPECT_EQ(ParseShortcutText(ShortcutText(shortcut)), shortcut)
                << ShortcutText(shortcut);
        }
    }
}

// The stored form puts the modifiers in the order Alt, Ctrl, Shift, whatever order was typed. On
// display a plain character is quoted, and of "0 )" just the first is shown. A modifier with an
// unknown or missing key gives no shortcut at all.
TEST(Shortcut, TextForms) {
    const struct {
        const char* typed;
        const char* stored;
        const char* displayed;
    } cases[] = {
        {"shift+ctrl+alt+f12", "Alt+Ctrl+Shift+F12", "Alt+Ctrl+Shift+F12"},
        {"t", "T", "'T'"},
        {"0 )", "0 )", "'0'"},
        {"Ctrl+= +", "Ctrl+= +", "Ctrl+= +"},
        {"num. pad 7", "Num. Pad 7", "Num. Pad 7"},
        {"Ctrl+Nonsense", "(none)", ""},
        {"Ctrl+", "(none)", ""},
    };
    for (const auto& [typed, stored, displayed] : cases) {
        EXPECT_EQ(ShortcutText(ParseShortcutText(typed)), stored);
        EXPECT_EQ(ShortcutDisplayText(ParseShortcutText(typed)), displayed);
    }
}

// Shift does not count as a modifier here, since Shift+T still types a letter. Cap Lock is refused
// on its own in the schematic too.
TEST(Shortcut, TypingKeysNeedCtrlOrAltInTheTextEditorOnly) {
    const auto needs = [](ShortcutScope scope, const char* text) {
        return NeedsModifier(scope, ParseShortcutText(text));
    };
    EXPECT_TRUE(needs(ShortcutScope::Netlist, "Shift+T"));
    EXPECT_FALSE(needs(ShortcutScope::Netlist, "Ctrl+T"));
    EXPECT_FALSE(needs(ShortcutScope::Netlist, "F3"));
    EXPECT_FALSE(needs(ShortcutScope::Schematic, "T"));
    EXPECT_TRUE(needs(ShortcutScope::Schematic, "Cap Lock"));
}

TEST(ShortcutTable, LooksUpWithinOneKindOfWindow) {
    const ShortcutTable table;
    const Shortcut ctrlR = ParseShortcutText("Ctrl+R");
    EXPECT_EQ(table.Find(ShortcutScope::Symbol, ctrlR), ShortcutAction(SymbolAction::Rotate));
    EXPECT_EQ(table.Find(ShortcutScope::Netlist, ctrlR), ShortcutAction(NetlistAction::Run));
    EXPECT_FALSE(table.Find(ShortcutScope::Waveform, ctrlR));
    // An empty shortcut must find nothing, although there are actions that have no key assigned.
    EXPECT_FALSE(table.Find(ShortcutScope::Waveform, Shortcut{}));
    // Ctrl+R serves both symbols and netlists, as seen above, so a duplicate is a key used twice
    // within one scope.
    EXPECT_FALSE(table.FindDuplicate());
}

TEST(ShortcutTable, RotateMirrorHintNamesTheKeysThatExist) {
    ShortcutTable table;
    EXPECT_EQ(FormatRotateMirrorHint(table), "Type Ctrl+R to rotate or Ctrl+E to mirror.");
    table[SchematicAction::Mirror] = {};
    EXPECT_EQ(FormatRotateMirrorHint(table), "Type Ctrl+R to rotate.");
    table[SchematicAction::Rotate] = {};
    EXPECT_EQ(FormatRotateMirrorHint(table), "");
}

}  // namespace
}  // namespace vorna
