/*
 * Converts names between the lower-case form of the deck and the forms shown in messages and
 * result labels.
 */
#include "engine/frontend/names.h"

#include "base/circuit_names.h"
#include "base/text.h"

namespace vorna {

std::string DisplayInstanceName(std::string_view name) {
    return name.find(':') == kNotFound ? ResultInstanceName(name) : std::string(name);
}

std::string ResultInstanceName(std::string_view name) {
    std::string result(name);
    const std::size_t lastColon = name.rfind(':');
    const std::size_t first = lastColon == kNotFound ? 0 : lastColon + 1;
    // An empty name, or one that ends in a colon, has no letter to raise and comes back unchanged.
    if (first < result.size()) result[first] = ToUpper(result[first]);
    return result;
}

std::string CanonicalElementName(std::string_view written) {
    return ToLower(WithoutTypeLetter(written));
}

std::string CallLevelName(std::string_view written) {
    return ToLower(ResultFormOfCall(written));
}

}  // namespace vorna
