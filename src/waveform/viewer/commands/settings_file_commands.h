/// Saving, opening and reloading the plot settings file (.plt) of a waveform window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/dialogs/file_dialogs.h"

namespace vorna {

class CRawView;

class SettingsFileCommands {
public:
    /// Binds the commands.
    explicit SettingsFileCommands(CRawView& view);

    /// Applies the file beside the data, and says whether it could; it shows no message.
    bool LoadPlotSettingsOnOpen();

private:
    std::filesystem::path PathOrDefault() const;
    const std::string& PlotName() const;
    std::optional<std::filesystem::path> Choose(FileDialogMode mode, std::string title) const;
    void Save(const std::filesystem::path& path);
    bool Load(const std::filesystem::path& path);

    CRawView& view_;
    std::filesystem::path plotSettingsPath_;  ///< Empty until a file was read or written.
};

}  // namespace vorna
