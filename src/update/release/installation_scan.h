/// Lists the files of an installation that a release covers.
#pragma once

#include <filesystem>
#include <string_view>

#include "update/release/release_log.h"
#include "update/update_listener.h"

namespace vorna {

/// Whether the file name is that of a result, a by-product or something else that is never
/// released.
bool IsExcludedFromRelease(std::string_view name);

/// The records of the readable, non-empty files below `root`, sorted by path ignoring case. Hidden
/// entries and symbolic links are passed over. `libraryKey` opens enciphered libraries. Throws
/// UpdateCancelled.
ReleaseTable ScanInstallation(const std::filesystem::path& root, std::string_view libraryKey,
                              UpdateListener& listener);

}  // namespace vorna
