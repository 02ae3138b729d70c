/// Reads numbers, plain or with SPICE scale suffixes, whatever the user's locale.
#pragma once

#include <optional>
#include <string_view>

#include "base/notation.h"

namespace vorna {

// The Read functions skip leading blanks and take a number off the front of `cursor`. They leave
// the cursor alone when there is no number.

/// A decimal integer; one beyond the range of int is no number.
std::optional<int> ReadInteger(std::string_view& cursor);

/// A decimal floating-point number. Overflow gives infinity and underflow zero.
std::optional<double> ReadDouble(std::string_view& cursor);

/// A number with an optional suffix: f p n u (or the micro sign) m k meg mil g t r %, in any case.
/// Unit letters after the suffix, the F of "10uF", stay in the cursor. Digits after it are the
/// fraction in the 3k4 notation and are dropped without it, so that 3k4 is then 3k. The result is
/// the double nearest to the decimal value, so "100n" equals 1e-7 exactly.
std::optional<double> ReadSpiceNumber(std::string_view& cursor, Notation notation);

/// The number that is the whole text, apart from surrounding blanks.
std::optional<int> ParseInteger(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// These read the number that starts the text, and give 0 when there is none.

int LeadingInteger(std::string_view text);
double LeadingDouble(std::string_view text);
double ParseValueWithSuffix(std::string_view text, Notation notation);

/// As ParseValueWithSuffix, but "M" is mega while "m" is milli, and there is no 3k4 notation.
double ParseValueCaseSensitive(std::string_view text);

}  // namespace vorna
