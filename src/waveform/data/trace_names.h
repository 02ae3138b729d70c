/// The names of variables: how they are spelt in results, and the order in which they are listed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorna {

/// A name with its instances spelt as results spell them, ignoring case: "I(XU1:R1)" gives
/// "I(U1:R1)", and a type letter with its section sign is dropped.
std::string ResultFormOfName(std::string_view name);

/// Negative when `a` is listed first. Voltages lead, numbered nodes in numeric order and generated
/// names after chosen ones; names inside subcircuits come last.
int CompareTraceNames(std::string_view a, std::string_view b);

/// The 12 of "V(12)". Nothing between the parentheses counts as 0.
std::optional<double> ParseParenthesizedNumber(std::string_view text);

/// Whether the netlister made up the node's name: "V(N002)", "V(x1:n005)", "V(NC_07)".
bool IsGeneratedNodeName(std::string_view text);

/// Whether it is the name of an unconnected pin at the top level: "V(NC_07)".
bool IsNcNodeName(std::string_view text);

}  // namespace vorna
