/// Where the tests find the project's own files.
#pragma once

#include <filesystem>

namespace vorna {

/// The root of the source tree.
std::filesystem::path SourceDirectory();

/// The staged installation; complete only for tests declared STAGED.
std::filesystem::path StageDirectory();

}  // namespace vorna
