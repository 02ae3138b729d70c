/// Edits the value of an independent voltage or current source.
#pragma once

#include <optional>

#include "symbol/sources/source_spec.h"

namespace vorna {

struct ProfileSettings;

/// Which of the attributes of a `SourceValueSpec` the schematic shows.
struct SourceVisibility {
    bool value = true;
    bool value2 = true;
    bool spiceLine = true;
};

struct SourceRequest {
    bool isVoltage = true;
    std::string instanceName = {};
    /// SpiceModel, Value, Value2, SpiceLine and SpiceLine2, joined by blanks. Ask
    /// `NeedsGenericSourceEditor` first.
    std::string text = {};
    SourceVisibility visible = {};
};

struct SourceResult {
    SourceValueSpec texts;
    SourceVisibility visible;
};

/// Starts with the advanced dialog when the simple one cannot show the value. Nothing after Cancel.
std::optional<SourceResult> RunSourceDialog(const SourceRequest& request,
                                            const ProfileSettings& settings);

}  // namespace vorna
