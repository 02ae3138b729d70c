/// Cuts a card into words. Each function takes from the front of `cursor` and gives an empty word
/// at the end.
#pragma once

#include <string_view>

namespace vorna {

/// The text without its leading blanks, commas, equals signs and parentheses.
std::string_view SkipSeparators(std::string_view text);

/// The next word. Braces and quotes keep what they enclose together.
std::string_view TakeWord(std::string_view& cursor);

/// As TakeWord, but parenthesised indices such as those of "bus(3)" belong to the word.
std::string_view TakeNodeWord(std::string_view& cursor);

/// The word without the double quotes around it, if it has them.
std::string_view Unquoted(std::string_view word);

/// The text after blanks and an optional "=".
std::string_view SkipEquals(std::string_view text);

bool StartsWithEquals(std::string_view text);

}  // namespace vorna
