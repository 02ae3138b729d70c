/// Reading the project file of a project mode into the project environment, and finding the
/// project that the program starts in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "schematic/model/library/project_environment.h"
#include "settings/profile_settings.h"

namespace vorna {

/// Adds what the text of a project file gives. In Dorvane's mode VCC is a global net of kind n
/// unless the file names it.
void ReadProjectIni(std::string_view text, ProjectMode mode, ProjectEnvironment& project);

/// Empties what project files gave; the older editor's installation stays.
void FreeProjectEnvironment(ProjectEnvironment& project);

/// Replaces what project files gave with this file's; false, and nothing changed, when the file
/// cannot be read.
bool LoadProjectFile(const std::filesystem::path& file, ProjectMode mode,
                     ProjectEnvironment& project);

/// A directory entry of a project file with its variable expanded; nothing for an entry that
/// ends in "=N", which disables it.
std::optional<std::filesystem::path> ExpandProjectPath(std::string_view entry);

/// A line "name = number, text"; nothing unless both the name and the text are there.
std::optional<GlobalConstant> ParseGlobalConstantLine(std::string_view line);

struct StartupProject {
    ProjectEnvironment environment;
    std::filesystem::path file;  ///< The Dorvane project file that was read, if any.
};

/// In Dorvane's mode its active project; in the Drx mode the installation that DRX_ROOT names,
/// with its own project file. Outside the modes only the binary-schematic converter, if any.
StartupProject LoadStartupProject(const ProfileSettings& settings);

/// What start-up tells the user about the project of a mode: in Dorvane's mode that it has no
/// project open, in the Drx mode when asked for a report what the installation holds. Empty when
/// there is nothing to say.
std::string StartupProjectNotice(const StartupProject& startup, ProjectMode mode, bool verbose);

}  // namespace vorna
