/// Rules for the names of nets and instances on which schematics, netlists and results agree.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorna {

inline constexpr std::string_view kBusRangeSeparators = ",-:;";

/// The position of the bracket that closes a group opening at `position`, or kNotFound.
std::size_t BracketGroupEnd(std::string_view text, std::size_t position);

/// Whether the name stands for several conductors, as "D[0:7]" and "a,b" do.
bool IsBusName(std::string_view name);

/// Drops the type letter and section sign that the netlister puts before a name lacking its letter.
std::string_view WithoutTypeLetter(std::string_view name);

/// The level that a subcircuit call adds to names: "XU1" gives "U1", "XX1" and "X1" give "X1".
std::string_view ResultFormOfCall(std::string_view call);

}  // namespace vorna
