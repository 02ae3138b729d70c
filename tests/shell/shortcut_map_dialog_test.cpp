/*
 * Drives the shortcut dialog through a ScriptedUser: a test queues what the user does, opens the
 * dialog with Run and then checks the table. The table is the one thing that carries over from one
 * Run to the next, because each builds a new dialog on it.
 */
#include "shell/shortcuts/shortcut_map_dialog.h"

#include <QTest>

#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

// The command's text serves as the object name of the widget to click. The key then goes to
// whichever widget has the focus after that click.
void Assign(QDialog& dialog, const char* command, const char* key) {
    QTest::mouseClick(dialog.findChild<QWidget*>(command), Qt::LeftButton);
    PressKey(dialog, key);
}

class ShortcutMapTest : public testing::Test {
protected:
    bool Run(ShortcutScope tab) { return KeyboardShortcutMapDialog(table, tab).Run(); }

    ScriptedUser user;
    ShortcutTable table;
};

TEST_F(ShortcutMapTest, ADuplicateIsRefusedAndTheLaterRowSelected) {
    user.WillAcceptDialog([this](QDialog& dialog) {
        Assign(dialog, "Place Component", "F5");
        Click(dialog, "OK");
        EXPECT_TRUE(dialog.isVisible());
        // The refused OK has left the dialog open and the table at its defaults, so nothing is
        // stored until the conflict is gone.
        EXPECT_EQ(table, ShortcutTable());
        // Ctrl is let go before the K.
        QWidget* focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        // No row is clicked first: the key has to land on "Delete Mode", which the refusal
        // selected. The release no longer carries Ctrl, so Ctrl+K must come from the press.
        QTest::keyPress(focus, Qt::Key_K, Qt::ControlModifier);
        QTest::keyRelease(focus, Qt::Key_K, Qt::NoModifier);
    });
    EXPECT_TRUE(Run(ShortcutScope::Schematic));
    EXPECT_THAT(user.MessageTexts(),
                testing::ElementsAre("Duplicate Short Cut, \"F5\", found for functions\n\n"
                                     "\"Delete Mode\"\n\n     and\n\n\"Place Component\""));
    EXPECT_EQ(ShortcutText(table[SchematicAction::Delete]), "Ctrl+K");
}

TEST_F(ShortcutMapTest, TheNetlistTabTakesOnlyKeysThatATextEditorCanSpare) {
    // Each pair is the key pressed and the shortcut expected afterwards. The table is reset before
    // each case, so Ctrl+G is the default that a refused key such as T leaves in place, while
    // Ctrl+T replaces it.
    const std::pair<const char*, const char*> cases[] = {
        {"T", "Ctrl+G"},      {"F1", "Ctrl+G"},   {"Ctrl+Ins", "Ctrl+G"},   {"Ctrl+Up", "Ctrl+G"},
        {"Ctrl+T", "Ctrl+T"}, {"Alt+O", "Alt+O"}, {"Ctrl+Tab", "Ctrl+Tab"},
    };
    for (const auto& test : cases) {
        table = {};
        user.WillAcceptDialog(
            [&](QDialog& dialog) { Assign(dialog, "Goto Line Number", test.first); });
        EXPECT_TRUE(Run(ShortcutScope::Netlist));
        EXPECT_EQ(ShortcutText(table[NetlistAction::GoToLine]), test.second) << test.first;
    }
}

TEST_F(ShortcutMapTest, DelRemovesAShortcutAndResetWaitsForOk) {
    // One Yes serves all three dialogs. A second question would find the queue empty and fail the
    // test.
    user.WillAnswer(Answer::Yes);
    user.WillAcceptDialog([](QDialog& dialog) { Assign(dialog, "Place Pin", "Del"); });
    Run(ShortcutScope::Symbol);
    // This script doesn't accept, so the dialog is cancelled after the reset and Place Pin stays
    // without a key. The same click followed by OK restores the defaults.
    user.WillUseDialog([](QDialog& dialog) { Click(dialog, "Reset to Default Values"); });
    Run(ShortcutScope::Symbol);
    EXPECT_FALSE(table[SymbolAction::PlacePin]);

    user.WillAcceptDialog([](QDialog& dialog) { Click(dialog, "Reset to Default Values"); });
    Run(ShortcutScope::Symbol);
    EXPECT_EQ(table, ShortcutTable());
}

}  // namespace
}  // namespace vorna
