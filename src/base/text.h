/// Scanning and comparing 8-bit text. Case folding and character classes are ASCII only, so results
/// never depend on the locale; bytes above 127 belong to no class.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorna {

inline constexpr std::size_t kNotFound = std::string_view::npos;

/// A blank, or a control character from tab to carriage return.
constexpr bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool IsLetter(char c) {
    return IsUpper(c) || IsLower(c);
}
constexpr char ToLower(char c) {
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ToUpper(char c) {
    return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

/// A letter, a byte above 127, '_' or '$'.
constexpr bool IsIdentStart(char c) {
    return IsLetter(c) || static_cast<unsigned char>(c) >= 0x80 || c == '_' || c == '$';
}

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

bool EqualsNoCase(std::string_view a, std::string_view b);

/// Negative, zero or positive as the lower-cased `a` sorts before, with or after `b`.
int CompareNoCase(std::string_view a, std::string_view b);

bool HasPrefixNoCase(std::string_view prefix, std::string_view text);
bool HasSuffixNoCase(std::string_view suffix, std::string_view text);

/// The position of the first `part` at or after `from`, or kNotFound. An empty part is never found.
std::size_t FindNoCase(std::string_view text, std::string_view part, std::size_t from = 0);

inline bool ContainsNoCase(std::string_view text, std::string_view part) {
    return FindNoCase(text, part) != kNotFound;
}

std::string_view TrimLeadingBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

/// Takes the next word off the front of `cursor`; empty at the end.
std::string_view NextWord(std::string_view& cursor);

/// As NextWord, but a ';' also ends the word.
std::string_view NextWordToSemicolon(std::string_view& cursor);

/// Takes the next line off the front of `cursor`, without its end: LF, CR LF or a lone CR.
std::string_view NextLine(std::string_view& cursor);

std::vector<std::string_view> SplitWords(std::string_view text);

/// The lines of a text; a final line end starts no further line.
std::vector<std::string_view> SplitLines(std::string_view text);

/// The pieces between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);

std::string Join(std::span<const std::string> pieces, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// Turns tabs into blanks and removes the blanks on both sides of every "=".
std::string NormalizeAssignments(std::string_view line);

/// The text with every line ending in CR LF.
std::string WithCrLf(std::string_view text);

/// Ordering, hashing and equality that ignore case, for containers keyed by name.
struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return CompareNoCase(a, b) < 0;
    }
};

struct HashNoCase {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};

struct EqualNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};

template <class Value>
using NameMap = std::unordered_map<std::string, Value, HashNoCase, EqualNoCase>;

}  // namespace vorna
