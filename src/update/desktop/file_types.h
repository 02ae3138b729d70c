/// Tells the user's desktop to open Vorna's documents with it: a desktop entry, a MIME description
/// and icons, all in the user's own data directory. Failures are ignored; the program works
/// without.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/path.h"

namespace vorna {

struct FileTypeRegistration {
    std::filesystem::path dataDirectory;
    std::filesystem::path executable;
    bool volatileTypes =
        false;  ///< Also registers netlist and library kinds, until the next start.
    std::function<std::string(std::string_view name)> iconSvg;
};

/// Writes only what has changed, and never over a file that another program made.
void RegisterFileTypes(const FileTypeRegistration& registration);

/// Removes the registration, unless another program made it.
void RemoveFileTypes(const std::filesystem::path& dataDirectory);

}  // namespace vorna
