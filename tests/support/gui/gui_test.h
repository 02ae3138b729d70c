/// The fixture for testing one kind of window without the main frame: a shown window with a
/// context, factory settings that are never stored, a scratch directory and a scripted user.
#pragma once

#include <gmock/gmock.h>

#include <QMainWindow>

#include "shell/app_context.h"
#include "tests/support/gui/scripted_user.h"
#include "tests/support/gui/widgets.h"
#include "tests/support/locations.h"
#include "tests/support/scratch_directory.h"

namespace vorna {

/// Presses a key, such as "Ctrl+R", in the widget of `window` that has the focus.
void PressKey(QWidget& window, const QString& key);

class GuiTest : public testing::Test {
protected:
    /// The libraries are those of `installation`.
    explicit GuiTest(const std::filesystem::path& installation = SourceDirectory());

    /// Fails the test when the command is disabled or has no handler.
    void Execute(const Command& command);
    CommandState State(const Command& command) const { return context.Commands().State(command); }

    ScratchDirectory scratch;
    ScriptedUser user;
    ProfileSettings settings;
    QMainWindow window;
    AppContext context;
};

}  // namespace vorna
