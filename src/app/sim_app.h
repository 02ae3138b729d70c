/// The application object: it builds the main frame, acts on the command line, and handles the
/// commands that belong to no window.
#pragma once

#include <optional>

#include "app/command_line.h"
#include "app/frame/main_frame.h"
#include "app/startup/instance_channel.h"
#include "settings/settings_store.h"

namespace vorna {

class CSimApp : public CommandTarget {
public:
    /// The caller owns the settings and stores them when the program ends.
    CSimApp(CommandLineSwitches commandLine, SettingsStore store, ProfileSettings& settings,
            const InstallationPaths& paths);

    /// Shows the main window and opens the command line's file. An exit code means that the
    /// program has done what it was started for, and is not to enter the event loop.
    std::optional<int> InitInstance();

    /// Starts the installed program anew and closes this one.
    void RestartProgram();

    CMainFrame& Frame() { return frame_; }
    AppContext& Context() { return frame_.Context(); }

private:
    void BindCommands();
    void LoadProject();
    void BindNewDocument(const Command& command, TemplateId id);
    void OnFileNew();
    void OnOpenFileMessage(const std::filesystem::path& path);
    Document* OpenFromCommandLine(const std::filesystem::path& path);
    bool PrintCommandLineFile();
    void RemindOfUpdate();
    void ShowHelp();
    void StartFieldUpdate();

    CommandLineSwitches commandLine_;
    SettingsStore store_;
    CMainFrame frame_;
    InstanceChannel channel_;
    int lastDraftNumber_ = 0;
    std::filesystem::path projectFile_;  ///< Dorvane's active project, read at start-up.
};

}  // namespace vorna
