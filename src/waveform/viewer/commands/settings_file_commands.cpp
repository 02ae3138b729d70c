/*
 * Saves and loads the window's panes and traces, with one remembered path behind all the commands.
 * While that path is empty, a default derived from the document's path takes its place. Saving and
 * loading both pass the dataset's plot name along with the path. Commands chosen by the user
 * report failures in a message, while the load on opening stays silent.
 */
#include "waveform/viewer/commands/settings_file_commands.h"

#include "base/file.h"
#include "base/path.h"
#include "platform/dialogs/messages.h"
#include "waveform/data/waveform_error.h"
#include "waveform/viewer/commands/plot_commands.h"
#include "waveform/viewer/model/settings/plot_settings_file.h"
#include "waveform/viewer/raw_view.h"

namespace vorna {

SettingsFileCommands::SettingsFileCommands(CRawView& view) : view_(view) {
    const auto hasTraces = [this] { return view_.Plot().HasTraces(); };
    const auto saveAs = [this] {
        if (const auto path = Choose(FileDialogMode::Save, "Save Plot Settings")) Save(*path);
    };
    // The path is remembered before loading, so a file that fails to load can be corrected and
    // then reloaded.
    const auto open = [this] {
        if (const auto path = Choose(FileDialogMode::Open, "Read Plot Setting File")) {
            plotSettingsPath_ = *path;
            Load(*path);
        }
    };
    // Forgetting the path after a failure sends later saves and file dialogs back to the default
    // path.
    const auto reload = [this] {
        if (!Load(plotSettingsPath_)) plotSettingsPath_.clear();
    };
    view.Bind(cmd::kSave, [this] { Save(PathOrDefault()); }).EnabledWhen(hasTraces);
    view.Bind(cmd::kSaveAs, saveAs).EnabledWhen(hasTraces);
    view.BindChange(cmd::plot::kOpenSettings, open);
    view.BindChange(cmd::plot::kReloadSettings, reload).EnabledWhen([this] {
        return FileExists(plotSettingsPath_);
    });
}

// Pushes no undo step, unlike Load().
bool SettingsFileCommands::LoadPlotSettingsOnOpen() {
    const fs::path path = PathOrDefault();
    if (!FileExists(path)) return false;
    plotSettingsPath_ = path;
    try {
        view_.Plot().ApplyPlotSettings(LoadPlotSettings(path, PlotName()));
        return true;
    } catch (const std::runtime_error&) {
        return false;  // Most often the file was saved for another analysis of the circuit.
    }
}

fs::path SettingsFileCommands::PathOrDefault() const {
    return plotSettingsPath_.empty() ? DefaultPlotSettingsPath(view_.Doc().Path())
                                     : plotSettingsPath_;
}

const std::string& SettingsFileCommands::PlotName() const {
    return view_.Doc().Dataset().Header().plotName;
}

std::optional<fs::path> SettingsFileCommands::Choose(FileDialogMode mode, std::string title) const {
    return ChooseFile({.mode = mode,
                       .title = std::move(title),
                       .proposal = PathOrDefault(),
                       .filters = {{"Plot Setting Files (*.plt)", "*.plt"}},
                       .defaultExtension = std::string(kPlotSettingsExtension)});
}

// The path is remembered only after the write succeeded, so a failed save leaves the earlier one
// in place.
void SettingsFileCommands::Save(const fs::path& path) {
    view_.EnsureLaidOut();
    try {
        SavePlotSettings(path, view_.Plot().CaptureWindowSettings(), PlotName());
        plotSettingsPath_ = path;
    } catch (const FileError& error) {
        ShowMessage(error.what());
    }
}

// The file is read in full before the undo step is pushed, so an unreadable file neither changes
// the plot nor leaves an empty step behind.
bool SettingsFileCommands::Load(const fs::path& path) {
    try {
        const PlotSettings settings = LoadPlotSettings(path, PlotName());
        view_.Plot().PushPlotUndo();
        view_.Plot().ApplyPlotSettings(settings);
        return true;
    } catch (const std::runtime_error& error) {
        ShowMessage(error.what());
        return false;
    }
}

}  // namespace vorna
