/*
 * Keeps the user's settings in an ini file under the configuration directory. Load starts from
 * default values, keeps the parsed file in the settings and lets ReadSettingsKeys replace whatever
 * the file has keys for. Save and WriteUpdateStamp both go through ChangeIni, which reads the
 * file, applies the change and writes the full text back.
 */
#include "settings/settings_store.h"

#include <cstdlib>

#include "base/file.h"
#include "base/path.h"
#include "settings/settings_keys.h"

namespace vorna {
namespace {

// An unset variable gives a null pointer, from which a path cannot be built, so it becomes an
// empty path.
fs::path EnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

fs::path ConfigurationDirectory() {
    const fs::path configured = EnvironmentPath("XDG_CONFIG_HOME");
    // An unset, empty or relative XDG_CONFIG_HOME is passed over. With HOME=/home/u the result is
    // then /home/u/.config.
    return configured.is_absolute() ? configured : EnvironmentPath("HOME") / ".config";
}

/// Empty for a file that does not exist; throws for one that cannot be read.
IniFile ReadIni(const fs::path& file) {
    return FileExists(file) ? IniFile::Parse(ReadFile(file)) : IniFile();
}

/// Reads the file afresh, so that keys written by hand or by another instance survive.
bool ChangeIni(const fs::path& file, const auto& change) {
    try {
        IniFile ini = ReadIni(file);
        change(ini);
        // With an error code, a failed creation throws no filesystem exception. The code is
        // ignored, and the save that follows decides the outcome.
        std::error_code error;
        fs::create_directories(file.parent_path(), error);
        SaveFile(file, ini.Text());
        return true;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace

SettingsStore SettingsStore::OfUser(bool registry) {
    return SettingsStore(ConfigurationDirectory() /
                         (registry ? "vorna-registry.ini" : "vorna.ini"));
}

ProfileSettings SettingsStore::Load(const ProgramModes& modes) const {
    ProfileSettings settings;
    settings.modes = modes;
    // Set before the keys are read, so that a stored value can replace this default.
    settings.waveforms.useOmegaForOhm = !modes.wine;
    try {
        settings.stored = ReadIni(file_);
    } catch (const FileError&) {
        return settings;
    }
    ReadSettingsKeys(settings.stored, settings);
    return settings;
}

bool SettingsStore::Save(const ProfileSettings& settings) const {
    return ChangeIni(file_, [&](IniFile& ini) { WriteSettingsKeys(settings, ini); });
}

bool SettingsStore::WriteUpdateStamp(ProfileSettings& settings, UpdateStamp stamp,
                                     std::int64_t time) const {
    // The new time goes into `settings` before the file is written, and stays there even when the
    // result is false.
    const bool isUpdate = stamp == UpdateStamp::LastUpdate;
    (isUpdate ? settings.update.lastUpdateTime : settings.update.lastQueryTime) = time;
    return ChangeIni(file_, [&](IniFile& ini) {
        ini.Set(kOptionsSection, isUpdate ? kLastUpdateKey : kLastQueryKey, std::to_string(time));
    });
}

}  // namespace vorna
