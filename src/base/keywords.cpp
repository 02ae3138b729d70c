/*
 * Finds keywords and attributes by scanning the text anew on each call. For keywords,
 * FindWordOutsideBraces skips brace groups, FindKeywordToken keeps only whole tokens, and
 * ReadSpecToken then takes the value. The attribute getters share AfterAttributeName, which skips
 * double-quoted text instead of braces, and each decides for itself where the value ends.
 */
#include "base/keywords.h"

#include <algorithm>

namespace vorna {
namespace {

std::string_view SkipSeparators(std::string_view text) {
    return {std::ranges::find_if_not(text, IsValueSeparator), text.end()};
}

/// The text after an attribute's name and the blanks and '=' that follow it.
std::optional<std::string_view> AfterAttributeName(std::string_view text, std::string_view name) {
    const auto endsName = [](char c) { return IsBlank(c) || c == '='; };
    bool quoted = false;
    // The strict comparison leaves at least one character after the name, so `rest.front()` below
    // always exists.
    for (std::size_t at = 0; at + name.size() < text.size(); ++at) {
        if (text[at] == '"') quoted = !quoted;
        const bool startsWord = at == 0 || IsBlank(text[at - 1]) || text[at - 1] == '(';
        if (quoted || !startsWord || !HasPrefixNoCase(name, text.substr(at))) continue;
        const std::string_view rest = text.substr(at + name.size());
        if (endsName(rest.front())) {
            return std::string_view(std::ranges::find_if_not(rest, endsName), rest.end());
        }
    }
    return std::nullopt;
}

std::string_view UpToBlankOr(char end, std::string_view text) {
    return {text.begin(),
            std::ranges::find_if(text, [end](char c) { return IsBlank(c) || c == end; })};
}

}  // namespace

std::size_t FindMatchingBracket(std::string_view text, std::size_t open) {
    constexpr std::string_view kOpening = "{([<";
    constexpr std::string_view kClosing = "})]>";
    const std::size_t pair = open < text.size() ? kOpening.find(text[open]) : kNotFound;
    if (pair == kNotFound) return kNotFound;
    std::size_t depth = 0;
    // Only brackets of the opening one's kind count: "(a]b)" gives 4. The scan starts on that
    // bracket, so depth is at least 1 before a closing one lowers it.
    for (std::size_t at = open; at < text.size(); ++at) {
        if (text[at] == kOpening[pair]) ++depth;
        if (text[at] == kClosing[pair] && --depth == 0) return at;
    }
    return kNotFound;
}

std::size_t FindWordOutsideBraces(std::string_view text, std::string_view word, std::size_t from) {
    if (word.empty()) return kNotFound;
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == '{') {
            // Lands on the closing brace, and the loop's step moves past it. An unclosed brace
            // hides the rest of the text.
            at = FindMatchingBracket(text, at);
            if (at == kNotFound) break;
        } else if (HasPrefixNoCase(word, text.substr(at))) {
            return at;
        }
    }
    return kNotFound;
}

std::size_t FindKeywordToken(std::string_view text, std::string_view word) {
    // A match inside a longer word is passed over: for "Rser" in "Rser1 Rser=1", the match at 0 is
    // followed by '1', so the search goes on to 6 and returns 10.
    for (std::size_t at = FindWordOutsideBraces(text, word); at != kNotFound;
         at = FindWordOutsideBraces(text, word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || IsKeywordBoundary(text[at - 1])) &&
            (end == text.size() || IsKeywordBoundary(text[end]))) {
            return end;
        }
    }
    return kNotFound;
}

std::string_view ReadSpecToken(std::string_view& cursor) {
    cursor = SkipSeparators(cursor);
    std::string_view token(cursor.begin(), std::ranges::find_if(cursor, IsValueSeparator));
    if (cursor.starts_with('{')) {
        const std::size_t close = FindMatchingBracket(cursor, 0);
        // An unclosed brace yields an empty token and no progress, so a caller that reads in a
        // loop must stop on an empty token.
        token = cursor.substr(0, close == kNotFound ? 0 : close + 1);
    } else if (cursor.starts_with('\'')) {
        const std::size_t close = cursor.find('\'', 1);
        // Quoted text may hold separators: "'a b' c" gives "'a b'". Without a closing quote the
        // plain token stands, so "'a b" gives "'a".
        if (close != kNotFound) token = cursor.substr(0, close + 1);
    }
    cursor.remove_prefix(token.size());
    return token;
}

std::optional<std::string_view> ReadNumericToken(std::string_view& cursor) {
    // Works on a copy, so that on failure the caller's cursor has not even moved past the
    // separators.
    std::string_view rest = SkipSeparators(cursor);
    if (rest.empty() || !IsNumberStart(rest.front())) return std::nullopt;
    const std::string_view token = ReadSpecToken(rest);
    if (token.empty()) return std::nullopt;
    cursor = rest;
    return token;
}

std::optional<std::string_view> GetKeywordValue(std::string_view keyword, std::string_view text) {
    const std::size_t after = FindKeywordToken(text, keyword);
    if (after == kNotFound) return std::nullopt;
    text.remove_prefix(after);
    const std::string_view value = ReadSpecToken(text);
    // A keyword with nothing after it, or with an unclosed brace, counts as absent.
    return value.empty() ? std::nullopt : std::optional(value);
}

std::optional<std::string_view> GetQuotedAttribute(std::string_view text, std::string_view name) {
    const auto value = AfterAttributeName(text, name);
    if (!value || !value->starts_with('"')) return std::nullopt;
    const std::string_view inside = value->substr(1);
    // Without a closing quote, everything to the end of the text is taken. An empty pair of quotes
    // gives an empty view, which differs from no value.
    return inside.substr(0, inside.find('"'));
}

std::optional<std::string> GetAttributeWord(std::string_view text, std::string_view name) {
    const auto value = AfterAttributeName(text, name);
    if (!value) return std::nullopt;
    // Stopping at ')' lets the attribute end a bracketed list: "(mfg=A_B)" gives "A B".
    return ReplaceAll(UpToBlankOr(')', *value), "_", " ");
}

std::string_view GetAttributeToken(std::string_view text, std::string_view name) {
    // A quoted value still ends at its first blank, so mfg="A B" gives "A".
    std::string_view value = AfterAttributeName(text, name).value_or("");
    if (value.starts_with('"')) value.remove_prefix(1);
    return UpToBlankOr('"', value);
}

}  // namespace vorna
