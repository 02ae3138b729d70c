/// The LVS netlist is read by layout tools whose lines have a fixed length.
#pragma once

#include <string>
#include <string_view>

namespace vorna {

/// The LVS netlist's lines are kept below this length.
inline constexpr std::size_t kLvsLineLength = 124;

/// Each line trimmed and shorter than `length`: a comment is cut, any other line is broken after a
/// blank, bracket, brace, '=' or ',' and goes on in a "+ " line. A piece without such a place stays
/// whole. Every line ends with a line feed.
std::string WrapLvsNetlistLines(std::string_view text, std::size_t length = kLvsLineLength);

}  // namespace vorna
