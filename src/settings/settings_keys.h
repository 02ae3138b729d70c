/// Translation between `ProfileSettings` and the keys of the settings file.
#pragma once

#include <string_view>

#include "settings/ini_file.h"
#include "settings/profile_settings.h"

namespace vorna {

inline constexpr std::string_view kOptionsSection = "Options";
inline constexpr std::string_view kLastUpdateKey = "LastWebUpdateTime";
inline constexpr std::string_view kLastQueryKey = "LastWebUpdateQuery";

/// Takes every remembered setting that `file` has a key for; the others keep their values.
void ReadSettingsKeys(const IniFile& file, ProfileSettings& settings);

/// Sets or removes the key of every setting that the program itself changes.
void WriteSettingsKeys(ProfileSettings settings, IniFile& file);

}  // namespace vorna
