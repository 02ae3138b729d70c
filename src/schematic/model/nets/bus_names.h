/// Names that stand for several conductors or components, such as D[0:7] or CLK,A[3:0].
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/circuit_names.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

class ModelHost;

inline constexpr std::size_t kMaxBusWidth = 65536;

/// The conductors of a list of members, in order; nothing when they exceed `kMaxBusWidth`.
std::optional<std::vector<std::string>> ExpandBusNames(std::string_view name);
/// The same for one member: commas outside its brackets are ordinary characters.
std::optional<std::vector<std::string>> ExpandBusMember(std::string_view member);

/// Rebuilds the sheet's `busLabels` and each wire's `isBus`.
void MarkBusWires(Sheet& sheet);
bool IsBusLabel(const Sheet& sheet, std::string_view name);

/// True when every label on a bus is a bus name; otherwise reports the first that is not.
bool CheckBusLabels(const Sheet& sheet, ModelHost& host);

}  // namespace vorna
