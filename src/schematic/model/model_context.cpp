/*
 * Both tests read the settings at each call, so a changed mode takes effect at once.
 */
#include "schematic/model/model_context.h"

#include "settings/profile_settings.h"

namespace vorna {

bool ModelContext::InProjectMode() const {
    return settings.modes.project != ProjectMode::None;
}

bool ModelContext::InDorvaneMode() const {
    return settings.modes.project == ProjectMode::Dorvane;
}

}  // namespace vorna
