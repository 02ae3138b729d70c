/*
 * Cuts a directive into views that callers copy when they need to keep them. The token functions
 * shorten the caller's cursor as they go, so repeated calls walk along the line and give empty
 * views at its end. Since only the joined line is a string of its own, it must outlive the tokens
 * taken from it.
 */
#include "symbol/analysis/command_tokens.h"

#include <algorithm>

#include "base/keywords.h"

namespace vorna {
namespace {

bool IsCommandSeparator(char c) {
    return IsBlank(c) || c == '(' || c == ')' || c == ',';
}

/// The position after the group that opens at `open`; an unclosed one runs to the end.
std::size_t GroupEnd(std::string_view text, std::size_t open) {
    const std::size_t close = FindMatchingBracket(text, open);
    return close == kNotFound ? text.size() : close + 1;
}

// A length past the end, `npos` included, takes all that is left; the cursor then moves by the
// token's real size, as `remove_prefix` must not exceed the view.
std::string_view Take(std::string_view& cursor, std::size_t length) {
    const std::string_view token = cursor.substr(0, length);
    cursor.remove_prefix(token.size());
    return token;
}

}  // namespace

std::string JoinDirectiveLines(std::string_view text) {
    std::string line;
    text = TrimLeadingBlanks(text);
    while (true) {
        line += Take(text, text.find_first_of(";\r\n"));
        text = TrimLeadingBlanks(text);
        if (!text.starts_with('+')) return line;
        text.remove_prefix(1);
    }
}

std::string_view NextCommandToken(std::string_view& cursor) {
    cursor = {std::ranges::find_if_not(cursor, IsCommandSeparator), cursor.end()};
    if (cursor.starts_with('{')) return Take(cursor, GroupEnd(cursor, 0));
    return Take(cursor, std::ranges::find_if(cursor, IsCommandSeparator) - cursor.begin());
}

std::string_view NextOutputToken(std::string_view& cursor) {
    cursor = TrimLeadingBlanks(cursor);
    std::size_t end = 0;
    while (end < cursor.size() && !IsBlank(cursor[end])) {
        // Jumping over a whole group keeps its blanks inside the token: "V(out, ref) V1" gives
        // "V(out, ref)" and leaves " V1".
        end = cursor[end] == '(' ? GroupEnd(cursor, end) : end + 1;
    }
    return Take(cursor, end);
}

bool StartsLikeNumber(std::string_view text) {
    text = TrimLeadingBlanks(text);
    return !text.empty() && IsNumberStart(text.front());
}

std::string_view DirectiveBody(std::string_view text) {
    text = TrimLeadingBlanks(text);
    // A comma is accepted in place of the dot, and one more dot is skipped, so ",tran" and
    // "..tran" both give "tran".
    if (!text.starts_with('.') && !text.starts_with(',')) return {};
    text.remove_prefix(1);
    return text.substr(text.starts_with('.') ? 1 : 0);
}

}  // namespace vorna
