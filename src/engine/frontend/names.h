/// The names of nodes and instances in a flat deck: lower case, with the subcircuit calls that lead
/// to them in front, as in "u1:x2:r1".
#pragma once

#include <string>
#include <string_view>

namespace vorna {

inline constexpr std::string_view kGroundNode = "0";

/// The name in messages: "r1" gives "R1", and "u1:r1" stays as it is.
std::string DisplayInstanceName(std::string_view name);

/// The name inside the label of a result: "r1" gives "R1", "u1:r1" gives "u1:R1".
std::string ResultInstanceName(std::string_view name);

/// An element name as written, in the deck's form: "R1" gives "r1". The type letter and section
/// sign that the netlister puts before a name that lacks its letter are dropped.
std::string CanonicalElementName(std::string_view written);

/// The level that a subcircuit call adds to names: "XU1" gives "u1", "XX1" and "X1" give "x1".
std::string CallLevelName(std::string_view written);

}  // namespace vorna
