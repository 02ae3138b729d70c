/// The wildcard filter of the lists of traces, and the tidying of typed expressions.
#pragma once

#include <string>
#include <string_view>

namespace vorna {

/// Whether a name passes the filter. Case is ignored, and the filter may match anywhere in the
/// name: "v(out" matches "V(out2)". Each '?' stands for one character, each '*' for any number; a
/// literal piece is looked for once, at its first place, and no other place is tried.
bool MatchesTraceFilter(std::string_view name, std::string_view filter);

/// Trimmed, and without the blanks inside: " V(a) + V(b)" gives "V(a)+V(b)". Tabs stay.
std::string RemoveAllBlanks(std::string_view text);

/// Trimmed, and without blanks or tabs inside.
std::string StripBlanksAndTabs(std::string_view text);

/// The text with a name added: over the selection, or else at the end after a blank.
struct InsertedName {
    std::string text;
    std::size_t caret = 0;
};
InsertedName InsertTraceName(std::string_view text, std::size_t selectionStart,
                             std::size_t selectionEnd, std::string_view name);

}  // namespace vorna
