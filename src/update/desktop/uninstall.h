/// Removes an installation, and nothing that is not part of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "base/temporary_directory.h"
#include "settings/installation_paths.h"
#include "update/update_listener.h"

namespace vorna {

/// The installer leaves this file in a directory that holds nothing but the installation. Its
/// "Link:" lines name the shortcuts that were made.
inline constexpr std::string_view kUninstallInfoName = "uninstall.info";

bool IsDedicatedInstallation(const std::filesystem::path& directory);

class Uninstaller {
public:
    /// Notes the shortcuts and sets a copy of the finishing program aside. Throws UpdateError
    /// unless the installation is a dedicated one.
    explicit Uninstaller(InstallationPaths paths);

    /// Empties the installation directory, never following a symbolic link, then removes the
    /// shortcuts and file types. Throws UpdateCancelled.
    void RemoveInstallation(UpdateListener& listener);

    /// Starts the program that removes the directory and the settings once this process has ended.
    /// False when the installation lacked it.
    bool StartFinisher();

private:
    InstallationPaths paths_;
    std::vector<std::filesystem::path> shortcuts_;
    std::optional<TemporaryDirectory> finisherDirectory_;
};

}  // namespace vorna
