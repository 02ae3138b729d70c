/// The window of the online update, and of the release generator, which is its server's side.
#pragma once

#include "settings/installation_paths.h"
#include "settings/profile_settings.h"
#include "update/online/field_update.h"

namespace vorna {

/// Asks whether to begin, then updates the installation. Throws UpdateError, also when cancelled.
UpdateResult RunFieldUpdateDialog(const ProfileSettings& settings, const InstallationPaths& paths);

/// Shows a failure, and then throws it as UpdateError. A cancellation is only shown.
void RunReleaseGenerator(const ProfileSettings& settings, const InstallationPaths& paths);

}  // namespace vorna
