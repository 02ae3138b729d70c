/*
 * Builds the shown window and context that GUI tests share, and sends keys and commands to them.
 */
#include "tests/support/gui/gui_test.h"

#include <QTest>

namespace vorna {

void PressKey(QWidget& window, const QString& key) {
    QWidget* focus = window.focusWidget();
    QTest::keySequence(focus ? focus : &window, QKeySequence(key));
}

// The context takes the window and settings, so it must stay declared after them in the class.
GuiTest::GuiTest(const std::filesystem::path& installation)
    : context(window, settings, InstallationPaths::At(installation)) {
    settings.workingDirectory = scratch.Path();
    window.resize(1000, 700);
    window.show();
    SettleEvents();
}

void GuiTest::Execute(const Command& command) {
    EXPECT_TRUE(context.Commands().Execute(command)) << command.text << " is not available";
}

}  // namespace vorna
