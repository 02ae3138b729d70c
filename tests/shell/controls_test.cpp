/*
 * Drives the custom controls with real key and mouse events: an editable list, a text field that
 * draws an ohm as one glyph, and the find dialog. A widget has to be visible and active before it
 * receives keys, so the tests show it first. Results are read back through the widget's own text
 * and indexes, not from its drawing.
 */
#include <QTest>

#include "shell/controls/find_dialogs.h"
#include "shell/controls/list_edit_ctrl.h"
#include "shell/controls/omega_edit.h"
#include "shell/controls/omega_static.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

// A failed assertion leaves just this helper, so the calling test carries on and fails again at
// its keys.
void ShowActive(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
}

class ListEditTest : public testing::Test {
protected:
    ListEditTest() {
        list.AppendRow({"0", "1"});
        list.AppendRow({"1m", "2"});
        // Leaves an empty row at the end, and the tests count on it being the third.
        list.AppendRow();
        ShowActive(list);
    }

    CListEditCtrl list{{"Time", "Value"}};
};

// The steps build on each other, each starting in the cell where the one before ended. Tab wraps
// to the next row and Shift+Tab back, while movement beyond the first or last cell stays put.
TEST_F(ListEditTest, KeysMoveTheEditFromCellToCell) {
    const struct {
        const char* key;
        int row;
        int column;
    } steps[] = {
        {"Up", 0, 0},        {"Shift+Tab", 0, 0}, {"Tab", 0, 1},  {"Tab", 1, 0},
        {"Shift+Tab", 0, 1}, {"Ctrl+End", 2, 1},  {"Down", 2, 1}, {"Tab", 2, 1},
        {"Shift+Tab", 2, 0}, {"Up", 1, 0},        {"Home", 1, 0}, {"Ctrl+Home", 0, 0},
    };
    list.EditSubItem(0, 0);
    for (const auto& [key, row, column] : steps) {
        PressKey(list, key);
        EXPECT_EQ(list.currentIndex(), list.model()->index(row, column)) << key;
        // The current index alone is not enough; the editor in that cell must have the focus, or
        // typing would go elsewhere.
        EXPECT_EQ(list.focusWidget(), list.indexWidget(list.currentIndex())) << key;
    }
    EXPECT_EQ(list.rowCount(), 3);
}

// Blanks leave the last row counting as empty, so Down stays in it and the next keys go to the
// same cell. With "2m" and "5" filled in, the final Tab finds a new row to move to.
TEST_F(ListEditTest, FillingTheLastRowAppendsAnEmptyOneButBlanksDoNot) {
    list.EditSubItem(2, 0);
    QTest::keyClicks(list.focusWidget(), "  ");
    PressKey(list, "Down");
    EXPECT_EQ(list.rowCount(), 3);

    QTest::keyClicks(list.focusWidget(), "2m");
    PressKey(list, "Tab");
    QTest::keyClicks(list.focusWidget(), "5");
    PressKey(list, "Tab");
    EXPECT_EQ(list.CellText(2, 0) + ' ' + list.CellText(2, 1), "2m 5");
    EXPECT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.currentRow(), 3);
}

// With the setting on, "10Ohm" behaves as three glyphs: Backspace at the end takes the whole unit,
// three steps right from the start pass it, and overwriting replaces it. Del differs and removes
// the O alone, leaving "10hm". In the last case the 5 replaces everything, as the text starts out
// selected.
TEST(OmegaEdit, AnOhmIsOneGlyphWhileTheSettingIsOn) {
    const struct {
        bool useOmega;
        QStringList keys;
        const char* text;
    } cases[] = {
        {true, {"End", "Backspace"}, "10"},
        {false, {"End", "Backspace"}, "10Oh"},
        {true, {"End", "Left", "5"}, "105Ohm"},
        {true, {"Home", "Right", "Right", "Right", "5"}, "10Ohm5"},
        {true, {"End", "Left", "Ins", "5"}, "105"},
        {true, {"End", "Left", "Del"}, "10hm"},
        {true, {"5"}, "5"},
    };
    for (const auto& [useOmega, keys, text] : cases) {
        COmegaEdit edit(useOmega);
        edit.SetEditable(true);
        edit.SetText("10Ohm");
        ShowActive(edit);
        for (const QString& key : keys) PressKey(edit, key);
        EXPECT_EQ(edit.Text(), text) << keys.join(' ').toStdString();
    }
    // The static control returns the glyph in its text, whereas the edit returns the spelled-out
    // unit. An incomplete "oh" is left as it is.
    EXPECT_EQ(COmegaStatic(true, "1OHM, 2oh").text(), "1Ω, 2oh");
}

TEST(OmegaEdit, CopiesWhileReadOnlyAndUndoesAPasteAsAWhole) {
    COmegaEdit edit(true);
    edit.SetText("1ohm");
    ShowActive(edit);
    // Copying has to work in a read-only field, while the two keys after it must change nothing.
    for (const char* key : {"Ctrl+C", "Backspace", "5"}) PressKey(edit, key);
    EXPECT_EQ(edit.Text(), "1ohm");

    edit.SetEditable(true);
    for (const char* key : {"End", "Ctrl+V", "Ctrl+Z"}) PressKey(edit, key);
    EXPECT_EQ(edit.Text(), "1ohm");
    // There is one level of undo, and undoing twice brings the paste back.
    PressKey(edit, "Ctrl+Z");
    EXPECT_EQ(edit.Text(), "1ohm1ohm");

    // The field stops taking characters at some length, so a hundred keystrokes must not all
    // arrive.
    QTest::keyClicks(&edit, QString(100, '8'));
    EXPECT_LT(edit.Text().size(), 50);
}

// The drag runs from the right end back to just after the 1 and selects "0Ohm". The Shift click
// then extends from the left edge of that selection and not from where the mouse was pressed, so
// the 5 replaces the same characters and gives "15".
TEST(OmegaEdit, ShiftExtendsADraggedSelectionFromItsStart) {
    COmegaEdit edit(true);
    edit.SetEditable(true);
    edit.SetText("10Ohm");
    ShowActive(edit);
    const int y = edit.height() / 2;
    const int end = edit.width() - 4;
    QTest::mousePress(&edit, Qt::LeftButton, {}, {end, y});
    QTest::mouseMove(&edit, {8, y});
    QTest::mouseRelease(&edit, Qt::LeftButton, {}, {8, y});
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::ShiftModifier, {end, y});
    PressKey(edit, "5");
    EXPECT_EQ(edit.Text(), "15");
}

TEST(FindTextDialog, NeedsATextAndTakesCtrlFAsFindNext) {
    // The dialog writes its text and geometry back into this object, so it has to outlive the
    // dialog.
    FindTextState state;
    FindTextDialog dialog(state);
    ShowActive(dialog);
    EXPECT_FALSE(Control<QPushButton>(dialog, "Find Next").isEnabled());

    Fill(dialog, "Find what", "R1");
    PressKey(dialog, "Ctrl+F");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(state.text, "R1");
    EXPECT_TRUE(state.geometry.isValid());
}

}  // namespace
}  // namespace vorna
