#include "engine/frontend/names.h"

#include "base/encoding.h"
#include "base/text.h"

namespace vorna {

std::string DisplayInstanceName(std::string_view name) {
    return name.find(':') == kNotFound ? ResultInstanceName(name) : std::string(name);
}

std::string ResultInstanceName(std::string_view name) {
    std::string result(name);
    const std::size_t lastColon = name.rfind(':');
    const std::size_t first = lastColon == kNotFound ? 0 : lastColon + 1;
    if (first < result.size()) result[first] = ToUpper(result[first]);
    return result;
}

std::string CanonicalElementName(std::string_view written) {
    if (written.size() > 2 && written[1] == kSectionSign) written.remove_prefix(2);
    return ToLower(written);
}

std::string CallLevelName(std::string_view written) {
    if (written.size() > 2 && written[1] == kSectionSign) return CanonicalElementName(written);
    if (written.size() > 1 && ToLower(written[0]) == 'x' && !IsDigit(written[1])) {
        written.remove_prefix(1);
    }
    return ToLower(written);
}

}  // namespace vorna
