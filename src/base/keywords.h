/// Finds keywords and their values in SPICE-like text, such as `PULSE(0 {v} 1n) Rser=1 mfg="A B"`.
/// Keywords match without regard to case. Results are views into the text that was passed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace vorna {

constexpr bool IsValueSeparator(char c) {
    return IsBlank(c) || c == '(' || c == ')' || c == '=' || c == ',';
}

constexpr bool IsKeywordBoundary(char c) {
    return IsValueSeparator(c) || c == '{' || c == '}';
}

constexpr bool IsNumberStart(char c) {
    return IsDigit(c) || c == '{' || c == '.' || c == '+' || c == '-';
}

/// The position of the bracket that closes the one of `{ ( [ <` at `open`, or kNotFound.
std::size_t FindMatchingBracket(std::string_view text, std::size_t open);

/// The position of the first `word` outside braces, also as part of a longer word, or kNotFound.
std::size_t FindWordOutsideBraces(std::string_view text, std::string_view word,
                                  std::size_t from = 0);

/// The position just after the first `word` that is a whole token outside braces, or kNotFound.
std::size_t FindKeywordToken(std::string_view text, std::string_view word);

/// Takes the next brace group, single-quoted text or plain token off the front of `cursor`. At an
/// unclosed brace the token is empty and the cursor stays on the brace.
std::string_view ReadSpecToken(std::string_view& cursor);

/// As ReadSpecToken, but takes nothing unless the next token starts like a number.
std::optional<std::string_view> ReadNumericToken(std::string_view& cursor);

/// The token after the keyword; `Rser=1`, `Rser 1` and `Rser=(1)` all give "1".
std::optional<std::string_view> GetKeywordValue(std::string_view keyword, std::string_view text);

// Catalogue attributes. The name must be a whole word outside double quotes.

/// The value between double quotes after `name=`.
std::optional<std::string_view> GetQuotedAttribute(std::string_view text, std::string_view name);

/// The value of `name[=]value` up to a blank or ')', with each '_' read as a blank.
std::optional<std::string> GetAttributeWord(std::string_view text, std::string_view name);

/// The value of `name[=]["]value` up to a blank or quote; empty when absent.
std::string_view GetAttributeToken(std::string_view text, std::string_view name);

}  // namespace vorna
