#include "waveform/data/expression/card_scanner.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/encoding.h"
#include "base/expression/parser.h"
#include "base/line_reader.h"
#include "base/text.h"
#include "waveform/data/expression/wave_expression.h"

namespace vorna {

std::vector<std::string> SplitCards(std::string_view text) {
    const std::string normalized = NormalizeMicroSigns(text);
    std::vector<std::string> cards;
    LineReader reader(normalized);
    while (const std::optional<std::string> line = reader.ReadLogicalLine()) {
        const std::string_view card =
            TrimBlanks(std::string_view(*line).substr(0, line->find(';')));
        if (!card.empty() && card[0] != '$' && card[0] != '#') cards.emplace_back(card);
    }
    return cards;
}

std::string CardScanner::DotCommand() {
    if (!card_.starts_with('.') && !card_.starts_with(',')) return {};
    position_ = std::min(card_.find_first_not_of(". \t", 1), card_.size());
    return Next().kind == TokenKind::kName ? ToLower(Name()) : std::string();
}

bool CardScanner::Accept(std::string_view word) {
    const ExpressionToken token = Next();
    if (!EqualsNoCase(token.text, word)) return false;
    position_ = token.begin + token.text.size();
    return true;
}

void CardScanner::Expect(std::string_view word) {
    if (!Accept(word)) FailMissing(fmt::format("\"{}\"", word));
}

void CardScanner::ExpectEnd() const {
    if (!AtEnd()) throw SyntaxError(fmt::format("Unexpected \"{}\"", Next().text), position_);
}

std::string CardScanner::Name() {
    const ExpressionToken token = Next();
    if (token.kind != TokenKind::kName) FailMissing("name");
    position_ = token.begin + token.text.size();
    return std::string(token.text);
}

std::string CardScanner::Word() {
    std::string_view rest = card_.substr(position_);
    const std::string word(NextWord(rest));
    if (word.empty()) FailMissing("name");
    position_ = card_.size() - rest.size();
    return word;
}

std::string CardScanner::Value() {
    Accept("=");
    const std::size_t start = position_;
    position_ = FindExpressionEnd(card_, start);
    return std::string(TrimBlanks(card_.substr(start, position_ - start)));
}

void CardScanner::FailMissing(std::string_view what) const {
    throw SyntaxError(fmt::format("Missing {}", what), position_);
}

}  // namespace vorna
