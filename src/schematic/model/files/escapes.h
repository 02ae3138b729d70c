/// How names with blanks and texts of several lines are fitted into one line of a file.
#pragma once

#include <string>
#include <string_view>

namespace vorna {

/// Puts a backslash before each blank and backslash.
std::string EscapeName(std::string_view name);
/// Takes one escaped name from the front of `rest`.
std::string ReadEscapedToken(std::string_view& rest);

/// Writes line breaks as "\n" and doubles backslashes.
std::string EscapeText(std::string_view text);
/// The reverse; line breaks become CR LF.
std::string UnescapeText(std::string_view text);

}  // namespace vorna
