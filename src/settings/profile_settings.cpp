#include "settings/profile_settings.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/path.h"

namespace vorna {

Notation ProfileSettings::NumberNotation() const {
    return {.accept3k4 = accept3k4Notation, .greekMu = !netlist.noGreekMus};
}

fs::path ProfileSettings::TempDirectory() const {
    return operation.tempDirectory.empty() ? SystemTempDirectory() : operation.tempDirectory;
}

const std::string& ProfileSettings::UpdateServer() const {
    return update.servers.at(internet.site);
}

void ProfileSettings::RememberWorkingDirectory(const fs::path& file) {
    if (DirectoryExists(file.parent_path())) workingDirectory = file.parent_path();
}

fs::path SystemTempDirectory() {
    std::error_code error;
    const fs::path directory = fs::temp_directory_path(error);
    if (error) return "/tmp";
    return directory.has_filename() ? directory : directory.parent_path();
}

std::string StripGreekMu(std::string_view text, const ProfileSettings& settings) {
    std::string result(text);
    if (settings.netlist.noGreekMus) std::ranges::replace(result, kMicroSign, 'u');
    return result;
}

}  // namespace vorna
