/// The type words of ".model" cards, the devices that they select and the elements that they suit.
#pragma once

#include <optional>
#include <string_view>

#include "engine/frontend/device_kind.h"

namespace vorna {

bool IsModelType(std::string_view type);

/// Nothing for an unknown type word, or for a MOSFET level that doesn't exist.
std::optional<DeviceKind> LookupModelType(std::string_view type, int level);

/// The lower-case letter of the elements that may use a model of this type.
char ElementLetterOfType(std::string_view type);

/// The type of the model that stands in when an element's own is missing.
std::string_view DefaultModelType(char elementLetter);

}  // namespace vorna
