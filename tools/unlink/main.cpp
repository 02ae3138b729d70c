/// unlink /path/to/vorna
/// Finishes an uninstallation once the program has ended: removes the executable, its directory and
/// the maker's directory above it if they are empty, the user's settings, and this copy of itself.

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "tools/wait_for_starter.h"

namespace {

namespace fs = std::filesystem;

void RemoveInstallation(const fs::path& executable) {
    const fs::path directory = executable.parent_path();
    const fs::path makerDirectory = directory.parent_path();
    unlink(executable.c_str());
    if (rmdir(directory.c_str()) != 0 && errno != ENOENT) {
        std::cerr << "unlink: " << directory.native() << " could not be removed\n";
    }
    if (strcasecmp(makerDirectory.filename().c_str(), "QJX") == 0) rmdir(makerDirectory.c_str());
}

/// Where the settings store keeps its files: a relative $XDG_CONFIG_HOME counts as unset.
fs::path SettingsDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && fs::path(config).is_absolute()) return config;
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) / ".config" : fs::path();
}

void RemoveSettings() {
    const fs::path directory = SettingsDirectory();
    if (directory.empty()) return;
    for (const char* name : {"vorna.ini", "vorna-registry.ini"}) unlink((directory / name).c_str());
}

/// The copy runs from a temporary directory of its own.
void RemoveThisCopy() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && unlink(self.c_str()) == 0) rmdir(self.parent_path().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // The name is checked because this program could be mistaken for the system's own unlink.
    if (argc != 2 || fs::path(argv[1]).filename() != "vorna") {
        std::cerr << "This program finishes \"vorna -uninstall\", and is started by it.\n";
        return 1;
    }
    vorna::WaitForStarter();
    RemoveInstallation(argv[1]);
    RemoveSettings();
    RemoveThisCopy();
}
