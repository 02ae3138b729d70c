/// The columns in which a part library window lists its parts, and the texts of their cells.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

struct PartColumn {
    const char* header;            ///< Latin-1.
    PartField field;               ///< Also the first key when the column's header is clicked.
    const char* format = nullptr;  ///< printf-style, for a number; none for a text.
    double scale = 1;              ///< From the record's unit to the column's.
    int weight = 0;                ///< Share of the window's width.
};

std::span<const PartColumn> ColumnsOf(PartKind kind);

/// Without the blanks of the format: a number is shown right-aligned.
std::string CellText(const PartColumn& column, const PartRecord& record);

bool IsNumberColumn(const PartColumn& column);

/// The widths of the columns in a window `width` pixels wide: shares by weight, the last ones cut
/// at the window's edge.
std::vector<int> FitColumnWidths(std::span<const PartColumn> columns, int width);

/// "Capacitor Entry %d of %d"
const char* EntryStatusFormat(PartKind kind);

/// The two cells by which a row is found again after the list is filled anew.
std::pair<std::size_t, std::size_t> IdentifyingColumns(PartKind kind);

}  // namespace vorna
