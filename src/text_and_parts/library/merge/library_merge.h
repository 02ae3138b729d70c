/// Installs a downloaded stock library without losing what the user added to the old one. Nothing
/// here shares state, so it may run on the update's thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "settings/installation_paths.h"

namespace vorna {

/// The user's library could not be backed up, so the update must stop. what() is the message.
class LibraryBackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Copies the file, if it exists, to its name with ".bak" appended. Tries a second time after the
/// delay, and then throws LibraryBackupError.
void BackupLibraryFile(const std::filesystem::path& path,
                       std::chrono::milliseconds retryDelay = std::chrono::seconds(5));

/// Whether the extension is that of one of the eight kinds of stock library.
bool IsStockLibraryFile(const std::filesystem::path& path);

/// Writes to `target` the user's standard library of the target's kind with the download merged
/// in, after backing that library up; without such a library, the download as it is. The caller
/// vouches for `target`. Returns false, with the target unchanged, when a file can't be read or
/// written. Throws LibraryBackupError.
bool MergeStockLibrary(const std::filesystem::path& target, const std::filesystem::path& download,
                       const StandardLibraryPaths& userLibraries);

}  // namespace vorna
