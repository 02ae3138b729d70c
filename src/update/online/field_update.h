/// The online update: fetches the server's release list, compares the installation with it, and
/// installs what differs.
#pragma once

#include <filesystem>
#include <string>

#include "settings/installation_paths.h"
#include "update/online/http_client.h"
#include "update/update_listener.h"

namespace vorna {

struct UpdateRequest {
    InstallationPaths paths;
    std::string server;
    std::string publisherKey;     ///< Without it no program is installed.
    std::string libraryKey;       ///< Opens enciphered libraries, which are compared as plain text.
    bool verifyChecksums = true;  ///< Programs are verified in any case.
};

enum class UpdateResult {
    NothingToUpdate,
    Updated,
    ExecutableWaiting,  ///< Updated, and a new executable waits for HandOverExecutable.
};

/// Files installed before a failure stay; no file is ever left half written. Throws UpdateError and
/// UpdateCancelled.
UpdateResult RunFieldUpdate(const UpdateRequest& request, HttpClient& client,
                            UpdateListener& listener);

/// Starts the program that, once this process has ended, moves the waiting executable into place
/// and starts it. Throws UpdateError.
void HandOverExecutable(const InstallationPaths& paths, bool dorvaneMode);

}  // namespace vorna
