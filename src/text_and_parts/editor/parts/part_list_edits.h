/// What the commands of a part library window do to its list, apart from the window: a list of
/// records and the rows that the user has marked. The list's last row is empty and stands for its
/// end; it is row `records.size()`.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

struct RowMarks {
    std::set<std::size_t> selected;
    std::optional<std::size_t> focused;  ///< May be the empty last row.
};

/// The record rows that are selected or have the focus, ascending.
std::vector<std::size_t> MarkedRecordRows(const RowMarks& marks, std::size_t recordCount);

/// The marked records as clipboard rows, in list order.
std::string CopyRows(PartKind kind, const std::vector<PartRecord>& records, const RowMarks& marks);

/// Removes the marked records. Returns how many went.
std::size_t DeleteRows(std::vector<PartRecord>& records, const RowMarks& marks);

/// The rows that a paste inserted.
struct PastedRows {
    std::size_t first = 0;
    std::size_t count = 0;
};

/// Replaces the selected records with the rows of `text`, or inserts them at the focused record, or
/// appends them. A text without a complete row changes nothing and gives nothing.
std::optional<PastedRows> PasteRows(PartKind kind, std::vector<PartRecord>& records,
                                    const RowMarks& marks, std::string_view text);

/// The next record row after the focused one whose cells contain the text, whatever its case;
/// it starts at the top when the focused row is the last record or none. Nothing when no row
/// from there down matches.
std::optional<std::size_t> FindNextRow(PartKind kind, const std::vector<PartRecord>& records,
                                       std::optional<std::size_t> focused, std::string_view text);

/// Ascending by the column, then by the keys that follow it in the kind's order.
void SortByColumn(PartKind kind, std::vector<PartRecord>& records, std::size_t column);

}  // namespace vorna
