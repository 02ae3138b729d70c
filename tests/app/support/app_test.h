/// The fixture for end-to-end tests: the whole application with its main frame, as a user gets it,
/// but with a settings file and a current directory of its own and a scripted user.
#pragma once

#include "app/sim_app.h"
#include "tests/support/gui/gui_test.h"

namespace vorna {

class AppTest : public testing::Test {
protected:
    /// The libraries are those of `installation`; a STAGED test passes StageDirectory().
    explicit AppTest(const std::filesystem::path& installation = SourceDirectory());
    ~AppTest() override;

    /// Starts the application, ending one that was started before. The result is InitInstance's.
    std::optional<int> Start(const std::vector<std::string>& arguments = {});

    /// Called by Start when the application exists but has not yet acted on its arguments.
    virtual void BeforeInitInstance() {}

    CMainFrame& Frame() { return app->Frame(); }
    AppContext& Context() { return app->Context(); }
    DocumentManager& Documents() { return Context().Documents(); }

    /// An entry of the menu bar, such as "File/Open...". Pick fails the test if it is unavailable.
    QAction* MenuEntry(const QString& path);
    void Pick(const QString& path);
    void Press(const QString& key) { PressKey(Frame(), key); }

    ScratchDirectory scratch;
    ScriptedUser user;
    SettingsStore store{scratch / "vorna.ini"};
    ProfileSettings settings;
    InstallationPaths paths;
    std::unique_ptr<CSimApp> app;

private:
    std::filesystem::path formerDirectory_ = std::filesystem::current_path();
};

}  // namespace vorna
