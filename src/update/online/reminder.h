/// When to remind the user of the online update.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "settings/profile_settings.h"

namespace vorna {

/// The days since the last update, if a reminder is due at `now` (seconds since 1970).
inline std::optional<int> UpdateReminderDays(const UpdateSettings& settings, std::int64_t now) {
    constexpr std::int64_t kDay = 86400;
    const auto since = [now](std::int64_t stamp) {
        return now - std::max(stamp, UpdateSettings::kReleaseTime);
    };
    if (since(settings.lastUpdateTime) <= 45 * kDay || since(settings.lastQueryTime) <= 15 * kDay) {
        return std::nullopt;
    }
    return static_cast<int>(since(settings.lastUpdateTime) / kDay);
}

}  // namespace vorna
