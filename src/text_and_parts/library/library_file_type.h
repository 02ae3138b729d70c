/// How the files of one kind of stock library are named, and what a file dialog says about them.
#pragma once

#include <filesystem>
#include <string_view>

#include "settings/installation_paths.h"

namespace vorna {

struct LibraryFileType {
    std::string_view extension;  ///< With its dot.
    std::string_view filter;     ///< "Diode Files (*.dio)"
    std::string_view dialogTitle;
    std::filesystem::path StandardLibraryPaths::*standardPath;
};

}  // namespace vorna
