/// The order in which people expect numbered names: R9 before R10.
#pragma once

#include <string_view>

namespace vorna {

/// Negative, zero or positive, like CompareNoCase, but runs of digits compare by value.
int CompareNatural(std::string_view a, std::string_view b);

}  // namespace vorna
