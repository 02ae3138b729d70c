/*
 * Walks two names in step and compares whole numbers wherever both stand at a digit.
 */
#include "base/natural_order.h"

#include <algorithm>

#include "base/text.h"

namespace vorna {
namespace {

/// The digits that begin the text, without leading zeros.
std::string_view SignificantDigits(std::string_view text) {
    const auto first = std::ranges::find_if(text, [](char c) { return c != '0'; });
    return {first, std::find_if_not(first, text.end(), IsDigit)};
}

int CompareLeadingNumbers(std::string_view a, std::string_view b) {
    a = SignificantDigits(a);
    b = SignificantDigits(b);
    // Without leading zeros the longer run is the larger number, so 10 beats 9 by length alone and
    // no run is too long to compare.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

int CompareNatural(std::string_view a, std::string_view b) {
    for (; !a.empty() && !b.empty(); a.remove_prefix(1), b.remove_prefix(1)) {
        if (IsDigit(a.front()) && IsDigit(b.front())) {
            // Equal numbers fall through, so R01 and R1 part at the next test and CompareNoCase
            // orders them.
            if (const int order = CompareLeadingNumbers(a, b)) return order;
        }
        if (ToLower(a.front()) != ToLower(b.front())) break;
    }
    return CompareNoCase(a, b);
}

}  // namespace vorna
