/*
 * Runs the application inside a scratch directory that the process enters in the constructor, and
 * ends it before the destructor returns to the former directory.
 */
#include "tests/app/support/app_test.h"

#include <QMenuBar>

#include "app/startup/theme.h"

namespace vorna {

AppTest::AppTest(const std::filesystem::path& installation)
    : paths(InstallationPaths::At(installation)) {
    ApplyTheme();
    std::filesystem::current_path(scratch.Path());
    settings.workingDirectory = scratch.Path();
}

AppTest::~AppTest() {
    app.reset();
    std::filesystem::current_path(formerDirectory_);
}

std::optional<int> AppTest::Start(const std::vector<std::string>& arguments) {
    // Without this reset the new application would be constructed while the old one still lives,
    // since the assignment below destroys the former object last.
    app.reset();
    const CommandLineSwitches commandLine(arguments);
    settings.modes = commandLine.Modes();
    app = std::make_unique<CSimApp>(commandLine, store, settings, paths);
    Frame().setMinimumSize(1000, 700);  // The screen of the tests is too small to size it by.
    BeforeInitInstance();
    const std::optional<int> exitCode = app->InitInstance();
    SettleEvents();
    return exitCode;
}

QAction* AppTest::MenuEntry(const QString& path) {
    return FindMenuItem(*Frame().menuBar(), path);
}

void AppTest::Pick(const QString& path) {
    PickMenuItem(*Frame().menuBar(), path);
}

}  // namespace vorna
