/// Turns the text of an expression into a syntax tree.
///
/// From loosest to tightest: | then ^ then & then == != then < <= > >= then + - then * / then the
/// signs and ! then **, which groups to the right. ( ), { } and ' ' all group.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/expression/syntax_tree.h"
#include "base/notation.h"

namespace vorna {

/// A text that is no expression; `position` is the offset of the offending character.
class SyntaxError : public std::runtime_error {
public:
    SyntaxError(const std::string& message, std::size_t position)
        : std::runtime_error(message), position_(position) {}

    std::size_t Position() const { return position_; }

private:
    std::size_t position_;
};

/// True for the lower-case labels of voltages and currents: v, i, ia to ie, ig, is, ix, and v or i
/// followed by a pin number.
bool IsProbeLabel(std::string_view label);

struct SyntaxOptions {
    Notation notation;
    /// Says of a lower-case name before "(" whether the parentheses hold raw node or device names
    /// instead of expressions.
    std::function<bool(std::string_view)> isReferenceLabel = IsProbeLabel;
};

/// Parses a text that is one expression and nothing else. Throws SyntaxError.
SyntaxNode ParseExpression(std::string_view text, const SyntaxOptions& options = {});

/// Parses the longest expression that starts at `position` and moves `position` just past it, so
/// "a + b td=1" stops before "td" and "V(a)=2" before the "=". Throws SyntaxError.
SyntaxNode ParseLeadingExpression(std::string_view text, std::size_t& position,
                                  const SyntaxOptions& options = {});

}  // namespace vorna
