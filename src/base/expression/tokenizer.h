/// Cuts the text of an expression into numbers, names and symbols.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/notation.h"

namespace vorna {

/// True for what may stand inside a name: what may start one, digits and # . : @ and the backslash.
bool IsNameChar(char character);

enum class TokenKind { kEnd, kNumber, kName, kSymbol };

struct ExpressionToken {
    TokenKind kind = TokenKind::kEnd;
    std::string_view text;
    std::size_t begin = 0;
    double number = 0;
    std::string_view unit;  ///< The letters after a number's scale suffix.

    std::size_t End() const { return begin + text.size(); }
    bool Is(std::string_view symbol) const { return kind == TokenKind::kSymbol && text == symbol; }
};

/// The first token at or after `position`. Any character that starts nothing else is a symbol.
ExpressionToken ReadExpressionToken(std::string_view text, std::size_t position, Notation notation);

}  // namespace vorna
