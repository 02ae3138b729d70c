/// Picks one member of a bus or of an array of parts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorna {

enum class MemberKind { Instance, Voltage };

/// Empty names are not offered, and a single name is returned without asking. Nothing after Cancel,
/// or when there is no name.
std::optional<std::string> RunSelectInstanceDialog(std::vector<std::string> names,
                                                   MemberKind kind = MemberKind::Instance);

}  // namespace vorna
