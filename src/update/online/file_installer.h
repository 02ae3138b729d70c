/// Puts the downloaded files of a release into an installation.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "settings/installation_paths.h"
#include "update/release/release_log.h"

namespace vorna {

/// Where a record's file belongs. Nothing when its path is absolute, holds "..", leads out of the
/// installation through a link, or names what no release may hold.
std::optional<std::filesystem::path> InstallTarget(const InstallationPaths& paths,
                                                   const ReleaseRecord& record);

/// Whether these bytes, stored at `target`, could be run as a program.
bool IsProgram(const std::filesystem::path& target, std::string_view bytes);

/// Saves a file whole or not at all, also over a write-protected one. Throws FileError.
void ReplaceInstalledFile(const std::filesystem::path& target, std::string_view bytes,
                          bool executable);

/// Merges a stock library with the user's, and replaces any other file. Returns whether that
/// worked. Throws UpdateError when the update must stop for a reason of its own.
bool InstallFile(const InstallationPaths& paths, const std::filesystem::path& target,
                 std::string_view bytes, bool readOnly);

}  // namespace vorna
