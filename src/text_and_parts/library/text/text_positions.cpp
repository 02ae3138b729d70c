/*
 * Computes positions in a text without changing it. The steps by character handle the line ends,
 * and the word steps hand over to them there, so WordStride works within a single line. Apart from
 * ClampPosition, the functions expect a position that exists in the text.
 */
#include "text_and_parts/library/text/text_positions.h"

#include "base/text.h"

namespace vorna {
namespace {

bool IsAlphanumeric(char c) {
    return IsLetter(c) || IsDigit(c);
}

template <class Iterator>
int WordStride(Iterator from, Iterator end) {
    const Iterator word = std::find_if_not(from, end, IsBlank);
    // From the start of "  ab+c" the stride is 4, over the blanks and "ab". At the "+" it would be
    // 0, and the minimum of 1 keeps the caret from getting stuck there. Callers must not pass an
    // empty range.
    return std::max(1, static_cast<int>(std::find_if_not(word, end, IsAlphanumeric) - from));
}

}  // namespace

TextPosition ClampPosition(const NetlistColorizer& text, TextPosition position) {
    // The line is settled first because the column is limited by that line's length. The text must
    // have at least one line, or the bounds of clamp would be reversed.
    const int line = std::clamp(position.line, 0, text.LineCount() - 1);
    return {line, std::clamp(position.column, 0, text.LineLength(line))};
}

TextPosition EndOfLine(const NetlistColorizer& text, int line) {
    return {line, text.LineLength(line)};
}

TextPosition EndOfText(const NetlistColorizer& text) {
    return EndOfLine(text, text.LineCount() - 1);
}

TextPosition CharacterLeft(const NetlistColorizer& text, TextPosition from) {
    if (from.column > 0) return {from.line, from.column - 1};
    return from.line > 0 ? EndOfLine(text, from.line - 1) : from;
}

TextPosition CharacterRight(const NetlistColorizer& text, TextPosition from) {
    if (from != EndOfLine(text, from.line)) return {from.line, from.column + 1};
    return from == EndOfText(text) ? from : TextPosition{from.line + 1, 0};
}

TextPosition WordLeft(const NetlistColorizer& text, TextPosition from) {
    if (from.column == 0) return CharacterLeft(text, from);
    const std::string& line = text.GetLine(from.line);
    // rend() - column refers to the character just before the caret, so the same stride runs
    // backwards. In "ab  cd" it goes from column 6 to 4, and from there to 0.
    return {from.line, from.column - WordStride(line.rend() - from.column, line.rend())};
}

TextPosition WordRight(const NetlistColorizer& text, TextPosition from) {
    if (from == EndOfLine(text, from.line)) return CharacterRight(text, from);
    const std::string& line = text.GetLine(from.line);
    return {from.line, from.column + WordStride(line.begin() + from.column, line.end())};
}

TextSelection WordAt(const NetlistColorizer& text, TextPosition position) {
    const std::string& line = text.GetLine(position.line);
    const int length = text.LineLength(position.line);
    // At the end of a line there is no character to test, so the word that ends there is taken, or
    // an empty selection if there is none.
    if (position.column < length && !IsAlphanumeric(line[position.column])) {
        return {position, CharacterRight(text, position)};
    }
    TextSelection word{position, position};
    while (word.caret.column > 0 && IsAlphanumeric(line[word.caret.column - 1])) {
        --word.caret.column;
    }
    while (word.anchor.column < length && IsAlphanumeric(line[word.anchor.column])) {
        ++word.anchor.column;
    }
    return word;
}

std::optional<TextSelection> SearchText(const NetlistColorizer& text, TextPosition from,
                                        std::string_view wanted) {
    // `from.column` counts for the first line only; later lines are searched from column 0. The
    // search doesn't wrap round to the top, and a match can't span two lines.
    for (; from.line < text.LineCount(); from = {from.line + 1, 0}) {
        const size_t found = FindNoCase(text.GetLine(from.line), wanted, from.column);
        if (found == kNotFound) continue;
        return TextSelection{{from.line, static_cast<int>(found)},
                             {from.line, static_cast<int>(found + wanted.size())}};
    }
    return std::nullopt;
}

}  // namespace vorna
