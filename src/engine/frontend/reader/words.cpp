#include "engine/frontend/reader/words.h"

#include <algorithm>

#include "base/keywords.h"
#include "base/text.h"

namespace vorna {
namespace {

/// The position after the group or the single character at `at`. An unclosed group takes the rest.
std::size_t SkipGroup(std::string_view text, std::size_t at) {
    std::size_t last = at;
    if (text[at] == '{') last = FindMatchingBracket(text, at);
    if (text[at] == '\'' || text[at] == '"') last = text.find(text[at], at + 1);
    return last == kNotFound ? text.size() : last + 1;
}

/// The length of an index such as "(3)" at the start of the text, or 0.
std::size_t IndexLength(std::string_view text) {
    if (!text.starts_with('(')) return 0;
    const auto close = std::find_if(text.begin() + 1, text.end(), IsKeywordBoundary);
    return close != text.end() && *close == ')' ? close - text.begin() + 1 : 0;
}

std::string_view TakeFront(std::string_view& cursor, std::size_t length) {
    const std::string_view front = cursor.substr(0, length);
    cursor.remove_prefix(length);
    return front;
}

}  // namespace

std::string_view SkipSeparators(std::string_view text) {
    return {std::ranges::find_if_not(text, IsValueSeparator), text.end()};
}

std::string_view TakeWord(std::string_view& cursor) {
    cursor = SkipSeparators(cursor);
    const bool isName = !cursor.empty() && IsIdentStart(cursor[0]);
    std::size_t length = 0;
    while (length < cursor.size() && !IsValueSeparator(cursor[length])) {
        if (isName && cursor[length] == '{') break;
        length = isName ? length + 1 : SkipGroup(cursor, length);
    }
    return TakeFront(cursor, length);
}

std::string_view TakeNodeWord(std::string_view& cursor) {
    cursor = SkipSeparators(cursor);
    std::string_view rest = cursor;
    TakeWord(rest);
    while (const std::size_t index = IndexLength(rest)) {
        rest.remove_prefix(index);
        if (!rest.empty() && !IsValueSeparator(rest[0])) TakeWord(rest);
    }
    return TakeFront(cursor, cursor.size() - rest.size());
}

std::string_view Unquoted(std::string_view word) {
    const bool quoted = word.size() >= 2 && word.front() == '"' && word.back() == '"';
    return quoted ? word.substr(1, word.size() - 2) : word;
}

std::string_view SkipEquals(std::string_view text) {
    text = TrimLeadingBlanks(text);
    return text.starts_with('=') ? TrimLeadingBlanks(text.substr(1)) : text;
}

bool StartsWithEquals(std::string_view text) {
    return TrimLeadingBlanks(text).starts_with('=');
}

}  // namespace vorna
