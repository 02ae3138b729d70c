/// The settings file: which settings it remembers, under which keys, and reading and writing it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "settings/profile_settings.h"

namespace vorna {

/// The two settings that are written the moment they change instead of at exit.
enum class UpdateStamp { LastUpdate, LastQuery };

class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

    /// The user's store under $XDG_CONFIG_HOME; the switch "registry" selects a second file.
    static SettingsStore OfUser(bool registry = false);

    const std::filesystem::path& File() const { return file_; }

    /// A missing or unreadable file, or key, gives the factory settings.
    ProfileSettings Load(const ProgramModes& modes = {}) const;

    /// Writes the remembered settings and leaves the file's other keys as they are. On failure
    /// the result is false and the old file is whole.
    bool Save(const ProfileSettings& settings) const;

    /// Sets a time stamp, in seconds since 1970, both in `settings` and in the file.
    bool WriteUpdateStamp(ProfileSettings& settings, UpdateStamp stamp, std::int64_t time) const;

private:
    std::filesystem::path file_;
};

}  // namespace vorna
