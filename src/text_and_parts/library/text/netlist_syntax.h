/// The classes by which the text windows colour a netlist.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "settings/color_tables.h"

namespace vorna {

enum class TextClass : std::uint8_t { Ordinary, Comment, DotCommand, Continuation };

/// The class of each character. The title line is a comment, whatever it holds.
std::vector<TextClass> ClassifyLine(std::string_view line, bool isTitle);

Rgb NetlistTextColor(TextClass textClass, const NetlistTextColors& colors);

}  // namespace vorna
