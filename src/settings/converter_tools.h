/// Where the project modes find the active project and the older editor's converters.
#pragma once

#include <filesystem>

namespace vorna {

struct ProfileSettings;

/// The project file that Dorvane has open, as the settings file names it; empty when it doesn't.
std::filesystem::path ActiveDorvaneProject(const ProfileSettings& settings);

/// The converter from the older editor's binary schematics to text; empty when it isn't installed.
std::filesystem::path FindMorloutTool(const ProfileSettings& settings);

/// The converter the other way.
std::filesystem::path FindMorlinTool(const ProfileSettings& settings);

}  // namespace vorna
