/// Writes numbers with scale suffixes, for people (mega is "M") and for netlists (mega is "Meg").
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/notation.h"

namespace vorna {

inline constexpr char kAutomaticSuffix = '\0';
inline constexpr char kNoSuffix = ' ';

/// As `digits`: up to six significant digits, without trailing zeros.
inline constexpr int kShortestDigits = -1;

/// The scale letter for the larger magnitude of `a` and `b`: kNoSuffix from 1 to 1000, and
/// kAutomaticSuffix from 1e15 up.
char SuffixForMagnitude(double a, double b, Notation notation);

/// The scaled value, its suffix letter and the unit, such as "2.5mA". A unit that begins with a
/// blank is left out. `digits` from 0 up counts decimals; below -1 it counts significant digits.
std::string FormatValueWithSuffix(double value, std::string_view unit, Notation notation,
                                  char suffix = kAutomaticSuffix, int digits = kShortestDigits);

/// The value as a netlist reads it, such as "4.7K" or "1Meg".
std::string FormatSpiceValue(double value, Notation notation);

/// As FormatSpiceValue, but everything from 1e-9 up to 1 is in micro, as capacitors are marked.
std::string FormatSpiceValueNoMilli(double value, Notation notation);

/// Both values in exponent notation, with the same number of digits: as few as both need, up to 3.
std::pair<std::string, std::string> FormatPairCommonPrecision(double first, double second);

/// The first word of the text, right-aligned to `width` with blanks.
std::string AlignNumberText(int width, std::string_view text);

/// The text with its first word right-aligned for a proportional font, where two blanks are as wide
/// as a digit.
std::string AlignNumberTextWide(int width, std::string_view text);

}  // namespace vorna
