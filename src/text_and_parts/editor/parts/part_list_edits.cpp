/*
 * Carries out the list commands on a plain vector of records and a set of marked rows, with no
 * window involved. Copying and deleting act on the selected rows together with the focused one,
 * while pasting replaces only selected rows and uses the focus as a position. Searching and
 * sorting go through the column tables, so they follow what the list shows.
 */
#include "text_and_parts/editor/parts/part_list_edits.h"

#include <algorithm>

#include "base/sort.h"
#include "base/text.h"
#include "text_and_parts/editor/parts/part_columns.h"
#include "text_and_parts/library/parts/part_order.h"
#include "text_and_parts/library/parts/part_rows.h"

namespace vorna {

std::vector<std::size_t> MarkedRecordRows(const RowMarks& marks, std::size_t recordCount) {
    // The set keeps the rows ascending and holds a row once even if it is both selected and
    // focused, so DeleteRows cannot erase twice for it.
    std::set<std::size_t> rows = marks.selected;
    if (marks.focused) rows.insert(*marks.focused);
    std::vector<std::size_t> result;
    std::ranges::copy_if(rows, std::back_inserter(result),
                         [recordCount](std::size_t row) { return row < recordCount; });
    return result;
}

std::string CopyRows(PartKind kind, const std::vector<PartRecord>& records, const RowMarks& marks) {
    std::vector<PartRecord> copied;
    for (const std::size_t row : MarkedRecordRows(marks, records.size())) {
        copied.push_back(records[row]);
    }
    return FormatPartRows(kind, copied);
}

std::size_t DeleteRows(std::vector<PartRecord>& records, const RowMarks& marks) {
    const std::vector<std::size_t> rows = MarkedRecordRows(marks, records.size());
    // Erasing from the back keeps the remaining row numbers valid: with rows 1 and 3, erasing 1
    // first would move the old row 3 to 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(*row));
    }
    return rows.size();
}

std::optional<PastedRows> PasteRows(PartKind kind, std::vector<PartRecord>& records,
                                    const RowMarks& marks, std::string_view text) {
    // The rows are read first, so that a clipboard without one leaves the selection in place.
    std::vector<PartRecord> pasted = ParsePartRows(kind, text);
    if (pasted.empty()) return std::nullopt;

    std::size_t position = records.size();
    if (marks.focused && !records.empty()) {
        // Running upwards, the position ends at the topmost marked row. With rows 1 and 3 selected
        // and 3 focused, both are erased and the new rows start at 1. With row 2 selected and 0
        // focused, only 2 is erased and they start at 0. Without a focused row nothing is erased
        // and the rows are appended.
        for (std::size_t row = records.size(); row-- > 0;) {
            if (marks.selected.contains(row)) {
                records.erase(records.begin() + static_cast<std::ptrdiff_t>(row));
                position = row;
            } else if (marks.focused == row) {
                position = row;
            }
        }
    }
    position = std::min(position, records.size());
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(position),
                   std::make_move_iterator(pasted.begin()), std::make_move_iterator(pasted.end()));
    return PastedRows{position, pasted.size()};
}

std::optional<std::size_t> FindNextRow(PartKind kind, const std::vector<PartRecord>& records,
                                       std::optional<std::size_t> focused, std::string_view text) {
    // With three records, focus on row 0 starts at 1, and focus on row 2 starts over at 0.
    const std::size_t start = focused && *focused + 1 < records.size() ? *focused + 1 : 0;
    for (std::size_t row = start; row < records.size(); ++row) {
        for (const PartColumn& column : ColumnsOf(kind)) {
            if (ContainsNoCase(CellText(column, records[row]), text)) return row;
        }
    }
    return std::nullopt;
}

void SortByColumn(PartKind kind, std::vector<PartRecord>& records, std::size_t column) {
    SortArray(records, PartOrder(kind, ColumnsOf(kind)[column].field));
}

}  // namespace vorna
