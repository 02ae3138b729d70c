/// The kinds of netlist line, told apart by the first character that is not a blank.
#pragma once

#include "base/text.h"

namespace vorna {

inline bool BeginsWithOneOf(std::string_view characters, std::string_view line) {
    return TrimLeadingBlanks(line).substr(0, 1).find_first_of(characters) == 0;
}

inline bool IsCommentLine(std::string_view line) {
    return BeginsWithOneOf(";*$#", line);
}

inline bool IsDotCommandLine(std::string_view line) {
    return BeginsWithOneOf(".,", line);
}

inline bool IsContinuationLine(std::string_view line) {
    return BeginsWithOneOf("+", line);
}

}  // namespace vorna
