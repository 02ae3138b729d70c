/// Where the project modes find the active project and the older editor's converters.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorna {

struct ProfileSettings;

/// A value that Dorvane has stored about its active project; empty when there is none.
std::string ActiveProjectValue(const ProfileSettings& settings, std::string_view key);

/// The project file that Dorvane has open, as the settings file names it; empty when it doesn't.
std::filesystem::path ActiveDorvaneProject(const ProfileSettings& settings);

/// The converter from the older editor's binary schematics to text; empty when it isn't installed.
std::filesystem::path FindMorloutTool(const ProfileSettings& settings);

/// The converter the other way.
std::filesystem::path FindMorlinTool(const ProfileSettings& settings);

}  // namespace vorna
