/// What the eight stock selection dialogs list: a table of columns for each kind of part, with the
/// text of each cell and the order that a click on its header gives.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "text_and_parts/library/models/stock_model.h"
#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

template <class Record>
struct SelectionColumn {
    std::string_view header;
    int width;  ///< In pixels.
    std::string (*cell)(const Record&);
    /// Ascending, for SortArray; null for a column that is not sorted.
    int (*compare)(const Record&, const Record&) = nullptr;
};

template <class Record>
struct SelectionTable {
    std::string_view title;
    std::span<const SelectionColumn<Record>> columns;
    /// The two columns that tell a selected record again after the list is refilled.
    std::array<int, 2> identity;
};

const SelectionTable<StockModel>& ModelSelectionTable(StockModelKind kind);
const SelectionTable<PartRecord>& PartSelectionTable(PartKind kind);

/// " text", as every text cell begins.
std::string TextCell(std::string_view text);
/// The number in a printf format, aligned as seven digits of a proportional font.
std::string NumberCell(std::string_view format, double value);
/// "%.1g" of a large figure, with the leading zeros of its exponent dropped: 1e+4.
std::string ShortExponent(double value);

}  // namespace vorna
