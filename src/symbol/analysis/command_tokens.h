/// Takes the text of a SPICE directive apart. Tokens are views into the text.
#pragma once

#include <string>
#include <string_view>

namespace vorna {

/// The first logical line: lines that start with '+' are joined to it, and a ';' ends it.
std::string JoinDirectiveLines(std::string_view text);

/// Takes the next word or brace group off the front of `cursor`; blanks and "()," separate.
std::string_view NextCommandToken(std::string_view& cursor);
/// Takes the next word, in which parentheses may hold blanks, as in "V(out, ref)".
std::string_view NextOutputToken(std::string_view& cursor);

/// True for a digit, sign, point or brace at the start, after any blanks.
bool StartsLikeNumber(std::string_view text);

/// The text after the dot that starts a directive; empty for any other text.
std::string_view DirectiveBody(std::string_view text);

}  // namespace vorna
