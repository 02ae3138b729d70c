/// The questions that come before an online update.
#pragma once

#include <cstdint>

#include "settings/settings_store.h"

namespace vorna {

class DocumentManager;

/// Reminds of the update when the last one is over 45 days old and the last reminder over 15.
/// True when the user wants it now. Times are in seconds since 1970.
bool AskToUpdateIfDue(const SettingsStore& store, ProfileSettings& settings, std::int64_t now);

/// An update needs this to be the only instance, with every document closed. True once it is so.
bool ClearWayForUpdate(DocumentManager& documents);

}  // namespace vorna
