/// Places in a text, and the ways from one to another: by character, by word and by searching.
#pragma once

#include <algorithm>
#include <compare>
#include <optional>

#include "text_and_parts/library/text/netlist_colorizer.h"

namespace vorna {

/// Before the character at `column`; both count from 0.
struct TextPosition {
    int line = 0;
    int column = 0;

    auto operator<=>(const TextPosition&) const = default;
};

struct TextSelection {
    TextPosition anchor;
    TextPosition caret;

    TextPosition Start() const { return std::min(anchor, caret); }
    TextPosition End() const { return std::max(anchor, caret); }
    bool IsEmpty() const { return anchor == caret; }
    bool IsSelected(TextPosition character) const {
        return Start() <= character && character < End();
    }

    bool operator==(const TextSelection&) const = default;
};

/// The nearest position that exists.
TextPosition ClampPosition(const NetlistColorizer& text, TextPosition position);
TextPosition EndOfLine(const NetlistColorizer& text, int line);
TextPosition EndOfText(const NetlistColorizer& text);

/// All four cross line ends, and stay put at the ends of the text.
TextPosition CharacterLeft(const NetlistColorizer& text, TextPosition from);
TextPosition CharacterRight(const NetlistColorizer& text, TextPosition from);
/// Over any blanks and then any letters and digits, but at least over one character.
TextPosition WordLeft(const NetlistColorizer& text, TextPosition from);
TextPosition WordRight(const NetlistColorizer& text, TextPosition from);

/// What a double click selects: a word, with the caret at its start, or else one character.
TextSelection WordAt(const NetlistColorizer& text, TextPosition position);

/// The first match at or after `from`, whatever its case, with the caret after it.
std::optional<TextSelection> SearchText(const NetlistColorizer& text, TextPosition from,
                                        std::string_view wanted);

}  // namespace vorna
