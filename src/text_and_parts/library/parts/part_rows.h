/// Parts as lines of tab-separated fields, the form in which they go to and from spreadsheets.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

/// One line for each record, ending in a line feed.
std::string FormatPartRows(PartKind kind, std::span<const PartRecord> records);

/// Nothing when the line ends before its last field. A number field reads as the plain number that
/// starts it, or as 0.
std::optional<PartRecord> ParsePartRow(PartKind kind, std::string_view line);

/// The records of all complete rows.
std::vector<PartRecord> ParsePartRows(PartKind kind, std::string_view text);

}  // namespace vorna
