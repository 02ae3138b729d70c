/// The names that a net label may have.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorna {

/// True for the forms that the netlister makes up: NC_5, MP_17 and N12[3].
bool IsReservedNetName(std::string_view name);

/// The message that tells why a netlist cannot carry the name; nothing when it can.
std::optional<std::string> NetNameRefusal(std::string_view name);

}  // namespace vorna
