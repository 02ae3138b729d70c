/// A directory for the files of one test, removed when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/temporary_directory.h"

namespace vorna {

class ScratchDirectory : public TemporaryDirectory {
public:
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return Path() / name;
    }

    /// Writes a file, creating the directories above it, and returns its full path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const {
        const std::filesystem::path path = Path() / name;
        std::filesystem::create_directories(path.parent_path());
        SaveFile(path, bytes);
        return path;
    }

    std::string Read(const std::filesystem::path& name) const { return ReadFile(Path() / name); }
};

}  // namespace vorna
