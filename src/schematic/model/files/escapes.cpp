/*
 * Converts names and texts to and from their escaped form by scanning from left to right.
 */
#include "schematic/model/files/escapes.h"

#include "base/text.h"

namespace vorna {
namespace {

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

std::string EscapeName(std::string_view name) {
    // Backslashes are doubled first; otherwise those added before spaces would be doubled too.
    return ReplaceAll(ReplaceAll(name, "\\", "\\\\"), " ", "\\ ");
}

std::string ReadEscapedToken(std::string_view& rest) {
    std::string token;
    for (rest = TrimLeadingBlanks(rest); !rest.empty() && !IsBlank(rest.front());
         rest.remove_prefix(1)) {
        if (rest.starts_with("\\ ") || rest.starts_with("\\\\")) rest.remove_prefix(1);
        token += rest.front();
    }
    return token;
}

std::string EscapeText(std::string_view text) {
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLineBreak(text[i])) {
            // CR LF counts as one break.
            if (i + 1 < text.size() && IsLineBreak(text[i + 1])) ++i;
            escaped += "\\n";
        } else {
            escaped.append(text[i] == '\\' ? 2 : 1, text[i]);
        }
    }
    return escaped;
}

std::string UnescapeText(std::string_view text) {
    std::string plain;
    for (; !text.empty(); text.remove_prefix(1)) {
        // An escaped backslash is consumed as a pair, so the "n" in "\\n" stays a letter.
        const bool isLineBreak = text.starts_with("\\n");
        if (isLineBreak || text.starts_with("\\\\")) text.remove_prefix(1);
        plain += isLineBreak ? "\r\n" : text.substr(0, 1);
    }
    return plain;
}

}  // namespace vorna
