/*
 * Reads values of the active project from the stored settings and finds converter programs on
 * disk. The project mode decides where to look: in Dorvane mode the directory comes from the
 * project values, otherwise from the environment variable DRX_ROOT. A tool that is not found gives
 * an empty path.
 */
#include "settings/converter_tools.h"

#include <cstdlib>

#include "base/path.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

fs::path ActiveProjectPath(const ProfileSettings& settings, std::string_view key) {
    return PathFromText(ActiveProjectValue(settings, key));
}

fs::path ToolDirectory(const ProfileSettings& settings) {
    if (settings.modes.project == ProjectMode::Dorvane) {
        return ActiveProjectPath(settings, "DorvaneDir");
    }
    const char* root = std::getenv("DRX_ROOT");
    // An unset variable comes back as a null pointer, which must not be turned into text.
    return PathFromText(root ? root : "");
}

fs::path FindTool(const ProfileSettings& settings, std::string_view name) {
    const fs::path directory = ToolDirectory(settings);
    if (directory.empty()) return {};
    // The name with .exe is tried before the bare one, so it wins where both exist.
    for (const std::string_view extension : {".exe", ""}) {
        const std::optional<fs::path> tool = FindFile(JoinPath(directory, name, extension));
        if (tool) return *tool;
    }
    return {};
}

}  // namespace

std::string ActiveProjectValue(const ProfileSettings& settings, std::string_view key) {
    constexpr std::string_view kSection = R"(Software\QJX\Dorvane\ActiveProject)";
    // Callers can't tell a missing entry from an empty one.
    return settings.stored.Get(kSection, key).value_or("");
}

fs::path ActiveDorvaneProject(const ProfileSettings& settings) {
    return ActiveProjectPath(settings, "ProjectIniFile");
}

fs::path FindMorloutTool(const ProfileSettings& settings) {
    return FindTool(settings, "Morlout");
}

fs::path FindMorlinTool(const ProfileSettings& settings) {
    return FindTool(settings, "Morlin");
}

}  // namespace vorna
