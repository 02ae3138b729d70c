/*
 * Takes numbers off the front of a view with small helpers that move it past what they accept. A
 * number stays decimal text until ValueOf converts it, so a suffix shifts the exponent before any
 * rounding. The Read functions move the caller's cursor, the Parse functions then require that
 * nothing but blanks remains, and the others turn failure into 0.
 */
#include "base/number_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/encoding.h"
#include "base/text.h"

namespace vorna {
namespace {

struct Scale {
    std::string_view suffix;
    int exponent = 0;
    double factor = 1;
};

// TakeScale uses the first match, so "meg" and "mil" must stand before "m". "r" changes no value
// but can hold the place of the point: 4r7 is 4.7.
constexpr Scale kScales[] = {{"meg", 6}, {"mil", -6, 25.4}, {"f", -15}, {"p", -12},
                             {"n", -9},  {"u", -6},         {"m", -3},  {"k", 3},
                             {"g", 9},   {"t", 12},         {"r", 0},   {"%", -2}};

/// A number as written, kept apart so that a suffix can move its exponent without rounding.
struct Decimal {
    bool negative = false;
    std::string digits;  ///< With the point, if there is one.
    long exponent = 0;
    bool hasExponent = false;
};

std::string_view TakeDigits(std::string_view& text) {
    const std::string_view digits(text.begin(), std::ranges::find_if_not(text, IsDigit));
    text.remove_prefix(digits.size());
    return digits;
}

/// Takes an optional sign; true when it is a minus.
bool TakeSign(std::string_view& text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative;
}

// The view moves only once a digit of the exponent is found, so the 'e' of "1eV" stays behind as a
// unit letter.
void TakeExponent(std::string_view& text, Decimal& number) {
    if (!HasPrefixNoCase("e", text)) return;
    std::string_view rest = text.substr(1);
    const bool negative = TakeSign(rest);
    const std::string_view digits = TakeDigits(rest);
    if (digits.empty()) return;
    // An exponent too long for int is held at its maximum, which still overflows or underflows in
    // ValueOf.
    const long size = ParseInteger(digits).value_or(std::numeric_limits<int>::max());
    number.exponent = negative ? -size : size;
    number.hasExponent = true;
    text = rest;
}

std::optional<Decimal> TakeDecimal(std::string_view& cursor) {
    std::string_view text = TrimLeadingBlanks(cursor);
    Decimal number{.negative = TakeSign(text)};
    number.digits = TakeDigits(text);
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        number.digits.append(".").append(TakeDigits(text));
    }
    // ".5" and "5." are numbers, but a lone sign or point is not; the cursor has not moved by
    // then.
    if (number.digits.empty() || number.digits == ".") return std::nullopt;
    TakeExponent(text, number);
    cursor = text;
    return number;
}

double ValueOf(const Decimal& number, const Scale& scale = {}) {
    const long exponent = number.exponent + scale.exponent;
    // "4.7" with k becomes "4.7e3" and is rounded once, where multiplying a parsed 4.7 by 1000
    // would round twice.
    const std::string text =
        exponent ? number.digits + 'e' + std::to_string(exponent) : number.digits;
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
        // from_chars reports overflow and underflow alike, so the position of the first nonzero
        // digit tells them apart. "1e400" gives 400 + 1 - 0, above zero, hence infinity;
        // "0.001e-400" gives -400 + 1 - 4, hence zero. Digits with neither point nor exponent can
        // only be too large.
        const auto point = static_cast<long>(text.find_first_of(".e"));
        const auto firstDigit = static_cast<long>(text.find_first_not_of("0."));
        const bool huge = point < 0 || exponent + point - firstDigit > 0;
        value = huge ? HUGE_VAL : 0;
    }
    return (number.negative ? -value : value) * scale.factor;
}

std::optional<Scale> TakeScale(std::string_view& text) {
    // The micro sign is tried before the table because its length in the text varies.
    if (const std::size_t length = MicroSignLength(text)) {
        text.remove_prefix(length);
        return Scale{"u", -6};
    }
    for (const Scale& scale : kScales) {
        if (HasPrefixNoCase(scale.suffix, text)) {
            text.remove_prefix(scale.suffix.size());
            return scale;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> ReadInteger(std::string_view& cursor) {
    std::string_view text = TrimLeadingBlanks(cursor);
    const bool negative = TakeSign(text);
    const std::string_view digits = TakeDigits(text);
    int value = 0;
    // from_chars accepts a minus but no plus, so the start steps back over a minus only. Reading
    // the sign with the digits lets the lowest int through.
    if (std::from_chars(digits.data() - negative, text.data(), value).ec != std::errc()) {
        return std::nullopt;
    }
    cursor = text;
    return value;
}

std::optional<double> ReadDouble(std::string_view& cursor) {
    const auto number = TakeDecimal(cursor);
    return number ? std::optional(ValueOf(*number)) : std::nullopt;
}

std::optional<double> ReadSpiceNumber(std::string_view& cursor, Notation notation) {
    auto number = TakeDecimal(cursor);
    if (!number) return std::nullopt;
    const auto scale = TakeScale(cursor);
    if (!scale) return ValueOf(*number);
    // Only a whole number can take digits after the letter: 3k4 becomes "3.4" with exponent 3,
    // while 1.5k2 leaves the 2 in the cursor.
    const bool isWhole = !number->hasExponent && number->digits.find('.') == kNotFound;
    if (notation.accept3k4 && isWhole) {
        number->digits.append(".").append(TakeDigits(cursor));
    } else if (!notation.accept3k4) {
        TakeDigits(cursor);  // Without the notation they count for no more than unit letters.
    }
    return ValueOf(*number, *scale);
}

std::optional<int> ParseInteger(std::string_view text) {
    const auto value = ReadInteger(text);
    // ReadInteger has moved `text` past the number, so this looks at what follows it.
    return TrimBlanks(text).empty() ? value : std::nullopt;
}

std::optional<double> ParseDouble(std::string_view text) {
    const auto value = ReadDouble(text);
    return TrimBlanks(text).empty() ? value : std::nullopt;
}

int LeadingInteger(std::string_view text) {
    return ReadInteger(text).value_or(0);
}

double LeadingDouble(std::string_view text) {
    return ReadDouble(text).value_or(0);
}

double ParseValueWithSuffix(std::string_view text, Notation notation) {
    return ReadSpiceNumber(text, notation).value_or(0);
}

double ParseValueCaseSensitive(std::string_view text) {
    const auto number = TakeDecimal(text);
    if (!number) return 0;
    // "Meg" also passes here, with the same value. "mil" is kept out in any case, or "MIL" would
    // read as mega.
    if (text.starts_with('M') && !HasPrefixNoCase("mil", text)) return ValueOf(*number, {"M", 6});
    return ValueOf(*number, TakeScale(text).value_or(Scale{}));
}

}  // namespace vorna
