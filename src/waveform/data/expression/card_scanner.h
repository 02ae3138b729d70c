/// Reads the dot cards that hold waveform expressions: .meas, .four, .param and .func.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/expression/tokenizer.h"

namespace vorna {

/// The cards of a script, with continuation lines joined and comments dropped.
std::vector<std::string> SplitCards(std::string_view text);

/// Whatever is expected and not found throws `SyntaxError`.
class CardScanner {
public:
    explicit CardScanner(std::string_view card) : card_(card) {}

    /// The "meas" of ".MEAS", in lower case; empty when this is no dot card.
    std::string DotCommand();

    /// Takes the keyword or symbol if it comes next, ignoring case.
    bool Accept(std::string_view word);
    void Expect(std::string_view word);
    bool AtEnd() const { return Next().kind == TokenKind::kEnd; }
    void ExpectEnd() const;

    std::string Name();
    /// Any characters up to the next blank.
    std::string Word();
    /// The text of the longest expression that comes next, after an optional "=".
    std::string Value();

private:
    ExpressionToken Next() const { return ReadExpressionToken(card_, position_, {}); }
    [[noreturn]] void FailMissing(std::string_view what) const;

    std::string_view card_;
    std::size_t position_ = 0;
};

}  // namespace vorna
