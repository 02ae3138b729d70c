/*
 * Cuts one token per call and keeps no state, so a caller walks an expression by passing each
 * token's End() as the next position. After leading blanks, the first characters settle the kind:
 * number, then name, then symbol. Token text and units are views into the caller's text, which
 * must outlive them.
 */
#include "base/expression/tokenizer.h"

#include <algorithm>

#include "base/number_parse.h"
#include "base/text.h"

namespace vorna {
namespace {

constexpr std::string_view kTwoCharacterSymbols[] = {"**", "<=", ">=", "==", "!=", "&&", "||"};

std::string_view LeadingRun(std::string_view text, bool (*belongs)(char)) {
    return {text.begin(), std::ranges::find_if_not(text, belongs)};
}

bool StartsNumber(std::string_view text) {
    return IsDigit(text[0]) || (text[0] == '.' && text.size() > 1 && IsDigit(text[1]));
}

}  // namespace

bool IsNameChar(char character) {
    constexpr std::string_view kPunctuation = "#.:@\\";
    return IsIdentStart(character) || IsDigit(character) ||
           kPunctuation.find(character) != kNotFound;
}

ExpressionToken ReadExpressionToken(std::string_view text, std::size_t position,
                                    Notation notation) {
    const std::string_view rest = TrimLeadingBlanks(text.substr(position));
    ExpressionToken token;
    // `rest` is a suffix of `text`, so the difference in size is its offset: "a + b" read from 1
    // leaves "+ b", and 5 - 3 = 2.
    token.begin = text.size() - rest.size();
    if (rest.empty()) return token;

    if (StartsNumber(rest)) {
        std::string_view after = rest;
        token.kind = TokenKind::kNumber;
        token.number = ReadSpiceNumber(after, notation).value_or(0);
        token.unit = LeadingRun(after, IsIdentStart);
        // Takes in the unit as well, so that End() lies past it: "1kHz+2" leaves "Hz+2" after the
        // number, and 6 - 4 + 2 = 4 covers "1kHz".
        token.text = rest.substr(0, rest.size() - after.size() + token.unit.size());
    } else if (IsIdentStart(rest[0])) {
        token.kind = TokenKind::kName;
        token.text = LeadingRun(rest, IsNameChar);
    } else {
        const bool isPair = std::ranges::count(kTwoCharacterSymbols, rest.substr(0, 2)) > 0;
        token.kind = TokenKind::kSymbol;
        token.text = rest.substr(0, isPair ? 2 : 1);
    }
    return token;
}

}  // namespace vorna
