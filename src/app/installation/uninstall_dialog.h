/// The switch "uninstall": asks twice, then removes the installation.
#pragma once

#include "settings/installation_paths.h"

namespace vorna {

/// Returns the program's exit code.
int RunUninstall(const InstallationPaths& paths);

}  // namespace vorna
