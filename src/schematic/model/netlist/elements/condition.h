/// The project modes write some parameters only when their text is a well-formed expression. The
/// grammar is the other product's: narrower than the engine's, and nothing is computed.
#pragma once

#include <string_view>

#include "base/notation.h"

namespace vorna {

/// True for values joined by operators, with signs, groups and function calls; "!" is refused.
bool EvaluateCondition(std::string_view text, Notation notation);

/// In a project mode: true for a well-formed expression other than "0".
bool IsAttributeActive(std::string_view text, Notation notation);

/// One of f p n u m k g t % in either case, or the micro sign.
bool IsScaleLetter(char character);

}  // namespace vorna
