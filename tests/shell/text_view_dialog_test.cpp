/*
 * Searches a text with two matches, first through the dialog that Ctrl+F opens and then through
 * FindNext, and follows the caret.
 */
#include "shell/controls/text_view_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "tests/support/gui/gui_test.h"

namespace vorna {
namespace {

using TextViewDialogTest = GuiTest;

TEST_F(TextViewDialogTest, FindGoesToTheEndAfterTheLastMatchAndThenStartsOver) {
    TextViewDialog dialog({.text = "err ERR.", .file = "a.log"});
    EXPECT_EQ(dialog.windowTitle(), "SPICE Error Log: a.log");
    auto* text = dialog.findChild<QPlainTextEdit*>();
    user.WillUseDialog([](QDialog& find) {
        find.findChild<QLineEdit*>()->setText("Err");
        Click(find, "Find Next");
    });
    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);

    // The matches end at 3 and 7, whatever their case. With none left the caret goes to 8, the
    // text's length, and the next search finds the first match again.
    for (const int caret : {3, 7, 8, 3}) {
        EXPECT_EQ(text->textCursor().position(), caret);
        dialog.FindNext("Err");
    }
}

}  // namespace
}  // namespace vorna
