/// The instance line of a four-pin MOSFET as the model's name, sixteen instance parameters and the
/// flag "off"; whatever else the line holds is kept as it was.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vorna {

inline constexpr std::array<std::string_view, 16> kMosfetParameters = {
    "l",   "w",   "ad",  "as",   "pd",     "ps",    "m",     "nrd",
    "nrs", "nrg", "nrb", "temp", "nqsmod", "icvds", "icvgs", "icvbs"};

struct MosfetLine {
    std::string model;
    std::array<std::string, kMosfetParameters.size()> values;  ///< Empty when not given.
    bool off = false;
    std::string others;  ///< Every other setting, in its order.
};

/// Reads the first logical line: lines that start with '+' continue it, and a ';' ends it.
MosfetLine ParseMosfetLine(std::string_view text);

/// The model, the parameters that are not blank, the other settings and then "off".
std::string ComposeMosfetLine(const MosfetLine& line);

}  // namespace vorna
