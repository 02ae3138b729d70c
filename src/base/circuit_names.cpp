/*
 * Scans names in place; the names it returns are views into the caller's text, which must outlive
 * them.
 */
#include "base/circuit_names.h"

#include "base/encoding.h"
#include "base/keywords.h"
#include "base/text.h"

namespace vorna {

std::size_t BracketGroupEnd(std::string_view text, std::size_t position) {
    const bool opens = std::string_view("(<[{").find(text[position]) != kNotFound;
    return opens ? FindMatchingBracket(text, position) : kNotFound;
}

bool IsBusName(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A comma outside brackets decides at once: "a,b" is a bus, "a," is not.
        if (name[i] == ',') return i + 1 < name.size();
        const std::size_t close = BracketGroupEnd(name, i);
        if (close == kNotFound) continue;
        // In "D[0:7]" the group closes at 5 and the colon is at 3. "D[3]" has no separator, so the
        // scan goes on after the group.
        if (name.find_first_of(kBusRangeSeparators, i) < close) return true;
        i = close;
    }
    return false;
}

std::string_view WithoutTypeLetter(std::string_view name) {
    return name.size() > 2 && name[1] == kSectionSign ? name.substr(2) : name;
}

std::string_view ResultFormOfCall(std::string_view call) {
    // Has to come first: the rule below would drop only the X and leave the section sign.
    if (WithoutTypeLetter(call) != call) return WithoutTypeLetter(call);
    const bool dropsX = call.size() > 1 && ToLower(call[0]) == 'x' && !IsDigit(call[1]);
    return dropsX ? call.substr(1) : call;
}

}  // namespace vorna
