/// Turns an installation into the content of an update server.
#pragma once

#include <filesystem>
#include <string_view>

#include "update/update_listener.h"

namespace vorna {

/// Puts a gzip copy beside every large file, and writes the release list with its gzip copy and,
/// when `signingKeyFile` is not empty, the signed hashes. `libraryKey` opens enciphered libraries.
/// Throws UpdateError and UpdateCancelled.
void GenerateRelease(const std::filesystem::path& root, const std::filesystem::path& signingKeyFile,
                     std::string_view libraryKey, UpdateListener& listener);

}  // namespace vorna
