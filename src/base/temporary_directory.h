/// A private directory for temporary files, so that their names need not be unpredictable.
#pragma once

#include <filesystem>

namespace vorna {

class TemporaryDirectory {
public:
    /// Creates a directory that only this user can enter, in `parent` or else where the system
    /// keeps temporary files. Throws FileError.
    TemporaryDirectory() : TemporaryDirectory(std::filesystem::path()) {}
    explicit TemporaryDirectory(std::filesystem::path parent);
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    /// Removes the directory with everything in it.
    ~TemporaryDirectory();

    const std::filesystem::path& Path() const { return path_; }

    /// Leaves the directory in place, for another process to clear away.
    void Keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

}  // namespace vorna
