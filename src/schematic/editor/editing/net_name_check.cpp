/*
 * Refuses a net name that ends like one of the engine's own names, has a form reserved for the
 * netlister, or holds a forbidden character, in that order; the first problem found gives the
 * message.
 */
#include "schematic/editor/editing/net_name_check.h"

#include <fmt/printf.h>

#include <algorithm>

#include "base/circuit_names.h"
#include "base/text.h"

namespace vorna {
namespace {

/// What the engine appends to a device's name for its branch current and its internal nodes.
constexpr std::string_view kEngineSuffixes[] = {
    "#branch", "#collector", "#base", "#emitter", "#quasi", "#drain", "#gate",     "#source",
    "#bulk",   "#body",      "#i1",   "#i2",      "#int1",  "#int2",  "#internal", "#charge",
};

/// Takes the prefix and a number off the front of `cursor`; false when it begins otherwise.
bool SkipNumbered(std::string_view prefix, std::string_view& cursor) {
    if (!HasPrefixNoCase(prefix, cursor)) return false;
    const auto digits = cursor.begin() + prefix.size();
    const auto end = std::find_if_not(digits, cursor.end(), IsDigit);
    // The cursor moves on even when no digit follows the prefix, so callers must not use it after
    // a false result.
    cursor = {end, cursor.end()};
    return end != digits;
}

std::string InvalidCharacterMessage(char character) {
    const std::string problem = character == ' '    ? ".  The space character is not allowed."
                                : character == '\t' ? ".  The tab character is not allowed."
                                                    : fmt::sprintf(": \"%c\"", character);
    return "Invalid character found in net name" + problem + "\n   Please rename.";
}

}  // namespace

bool IsReservedNetName(std::string_view name) {
    for (const std::string_view prefix : {"NC_", "MP_"}) {
        // The whole name must match: NC_5 is reserved, but NC_ and NC_5x are not.
        if (HasPrefixNoCase(prefix, name)) return SkipNumbered(prefix, name) && name.empty();
    }
    // For N12[3] the first call leaves "[3]" and the second "]". N12 alone fails at the second.
    return SkipNumbered("N", name) && SkipNumbered("[", name) && name == "]";
}

std::optional<std::string> NetNameRefusal(std::string_view name) {
    // Without a '#', rfind gives the largest value; the limit turns that into an empty suffix,
    // which matches no entry.
    const std::string_view suffix = name.substr(std::min(name.rfind('#'), name.size()));
    if (std::ranges::count(kEngineSuffixes, suffix) > 0) {
        return fmt::sprintf("A net name can not end in \"%s\"", suffix);
    }
    if (IsReservedNetName(name)) return fmt::sprintf("\"%s\" is a reserved name.", name);

    // A bus name may also hold a colon and braces.
    const std::string_view forbidden = IsBusName(name) ? " \t()=," : " \t()=,:{}";
    // The order of this list decides what is reported: "a=b c" is refused for its space, not for
    // the '='.
    for (const char character : forbidden) {
        if (name.find(character) != kNotFound) return InvalidCharacterMessage(character);
    }
    return std::nullopt;
}

}  // namespace vorna
