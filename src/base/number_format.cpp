/*
 * Writes a value by picking a row of one prefix table, multiplying by its factor, printing the
 * digits and adding letter and unit. The letter comes from the magnitude unless the caller gives
 * one, and may move up a row after rounding. The SPICE forms wrap this path and adjust only the
 * letter or its spelling. The exponent pair and the alignment functions don't use the table.
 */
#include "base/number_format.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "base/encoding.h"
#include "base/number_parse.h"
#include "base/text.h"

namespace vorna {
namespace {

struct Prefix {
    char letter;
    double below;   ///< Serves the magnitudes from the previous row's limit up to this one.
    double factor;  ///< Turns a value into the number written before the letter.
};

// The rows must ascend: LetterFor takes the first limit above the magnitude, NextLetter steps to
// the following row, and SuffixForMagnitude reads its upper bound from the last.
constexpr Prefix kPrefixes[] = {{'f', 1e-12, 1e15}, {'p', 1e-9, 1e12}, {'n', 1e-6, 1e9},
                                {'u', 1e-3, 1e6},   {'m', 1, 1e3},     {kNoSuffix, 1e3, 1},
                                {'K', 1e6, 1e-3},   {'M', 1e9, 1e-6},  {'G', 1e12, 1e-9},
                                {'T', 1e15, 1e-12}};

// 4700 is not below the 1e3 limit but is below 1e6, which gives 'K'. Magnitudes past the last row,
// infinity included, stay with 'T'.
char LetterFor(double magnitude, Notation notation) {
    if (magnitude == 0 || std::isnan(magnitude)) return kNoSuffix;
    for (const Prefix& prefix : kPrefixes) {
        if (magnitude >= prefix.below) continue;
        return prefix.letter == 'u' && notation.greekMu ? kMicroSign : prefix.letter;
    }
    return 'T';
}

// Gives the end of the table for a letter it lacks, so callers must compare before they
// dereference.
const Prefix* FindPrefix(char letter) {
    if (letter == kMicroSign) letter = 'u';
    if (letter == 'k') letter = 'K';
    return std::ranges::find(kPrefixes, letter, &Prefix::letter);
}

double FactorOf(char letter) {
    const Prefix* prefix = FindPrefix(letter);
    return prefix == std::end(kPrefixes) ? 1 : prefix->factor;
}

/// The letter a thousand times larger; the largest letter stays.
char NextLetter(char letter, Notation notation) {
    const Prefix* prefix = FindPrefix(letter);
    if (prefix == std::end(kPrefixes) || prefix + 1 == std::end(kPrefixes)) return letter;
    const char next = (prefix + 1)->letter;
    return next == 'u' && notation.greekMu ? kMicroSign : next;
}

// Rounds in decimal by printing and reading back: 4.6789 to three digits prints as 4.68e+00.
// Infinity and NaN don't parse and come back unchanged.
double RoundToSignificant(double value, int digits) {
    return ParseDouble(fmt::sprintf("%.*e", digits - 1, value)).value_or(value);
}

std::string FormatDigits(double value, int digits) {
    constexpr std::size_t kLongest = 20;
    constexpr int kMostSignificant = 15;
    if (digits < kShortestDigits)
        value = RoundToSignificant(value, std::min(-digits, kMostSignificant));
    if (digits >= 0) {
        std::string fixed = fmt::sprintf("%.*f", digits, value);
        // What rounds to nothing has no sign: a report shows 0mW, not -0mW.
        if (fixed.starts_with('-') && fixed.find_first_not_of("-0.") == std::string::npos) {
            fixed.erase(0, 1);
        }
        // A fixed text of more than 20 characters gives way to %g: 1e20 without decimals has 21
        // and becomes 1e+20.
        if (fixed.size() <= kLongest) return fixed;
    }
    return fmt::sprintf("%g", value);
}

// The relative tolerance absorbs binary noise. 2.5 fails with one digit and passes with two; a
// third never passes and stops at 3.
int DigitsNeeded(double value) {
    int digits = 1;
    while (digits < 3 &&
           std::abs(RoundToSignificant(value, digits) - value) > 1e-6 * std::abs(value)) {
        ++digits;
    }
    return digits;
}

std::string Padding(int width, std::string_view word, int blanksPerCharacter) {
    const int missing = width - static_cast<int>(word.size());
    if (missing <= 0) return {};
    return std::string(missing * blanksPerCharacter + word.starts_with('-'), ' ');
}

}  // namespace

char SuffixForMagnitude(double a, double b, Notation notation) {
    const double magnitude = std::max(std::abs(a), std::abs(b));
    // LetterFor would give zero no suffix; here two zeros take the smallest letter instead.
    if (magnitude == 0) return kPrefixes[0].letter;
    return magnitude < std::rbegin(kPrefixes)->below ? LetterFor(magnitude, notation)
                                                     : kAutomaticSuffix;
}

std::string FormatValueWithSuffix(double value, std::string_view unit, Notation notation,
                                  char suffix, int digits) {
    const bool chosen = suffix == kAutomaticSuffix;
    if (chosen) suffix = LetterFor(std::abs(value), notation);
    const auto scaled = [value, digits](char letter) {
        // The test for zero also turns negative zero into 0, which would otherwise print with its
        // sign.
        return FormatDigits(value == 0 ? 0 : value * FactorOf(letter), digits);
    };
    std::string text = scaled(suffix);
    // Rounding may carry into the next letter: 0.99998 to three digits is 1, not 1000m.
    if (chosen && std::abs(ParseDouble(text).value_or(0)) >= 1000) {
        const char next = NextLetter(suffix, notation);
        if (next != suffix) text = scaled(suffix = next);
    }
    if (suffix != kNoSuffix) text += suffix;
    if (!unit.starts_with(' ')) text += unit;
    return text;
}

std::string FormatSpiceValue(double value, Notation notation) {
    const std::string text = FormatValueWithSuffix(value, "", notation);
    // Netlists read "M" in either case as milli, so mega needs its three letters. With no unit the
    // scale letter is the last character.
    return text.ends_with('M') ? text + "eg" : text;
}

std::string FormatSpiceValueNoMilli(double value, Notation notation) {
    if (std::abs(value) < 1e-9 || std::abs(value) >= 1) return FormatSpiceValue(value, notation);
    // 1e-6 serves only to get the micro letter that the notation calls for. 0.047 becomes 47000u.
    return FormatValueWithSuffix(value, "", notation, LetterFor(1e-6, notation));
}

std::pair<std::string, std::string> FormatPairCommonPrecision(double first, double second) {
    // 0.001 needs one digit and 0.25 two, so both get one decimal: 1.0e-3 and 2.5e-1.
    const int decimals = std::max(DigitsNeeded(first), DigitsNeeded(second)) - 1;
    // The exponent loses its leading zero: 1e-03 reads 1e-3.
    const auto write = [decimals](double value) {
        std::string text = fmt::sprintf("%.*e", decimals, value);
        // The search starts at the 'e' so that the minus of a negative value is not mistaken for
        // the exponent's sign.
        const std::size_t sign = text.find_first_of("+-", text.find('e'));
        if (sign != std::string::npos && text.size() > sign + 2 && text[sign + 1] == '0') {
            text.erase(sign + 1, 1);
        }
        return text;
    };
    return {write(first), write(second)};
}

std::string AlignNumberText(int width, std::string_view text) {
    const std::string_view word = NextWord(text);
    return Padding(width, word, 1).append(word);
}

std::string AlignNumberTextWide(int width, std::string_view text) {
    std::string_view cursor = text;
    // The first word is only measured; the whole text follows the padding.
    return Padding(width, NextWord(cursor), 2).append(TrimLeadingBlanks(text));
}

}  // namespace vorna
