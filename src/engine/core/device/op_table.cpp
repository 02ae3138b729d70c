/*
 * Lays out an operating-point table as text. The labels are padded to one width and serve as the
 * left edge of each block, to which `FormatBlock` appends one centred cell per device and row.
 */
#include "engine/core/device/op_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace vorna::VORNA_SOLVER {
namespace {

constexpr size_t kColumnsPerBlock = 5;
constexpr size_t kMinCellWidth = 12;

// An odd blank goes to the left: a text of 9 in a width of 12 gets 2 before and 1 after.
void AppendCentred(std::string& row, std::string_view text, size_t width) {
    const size_t padding = width - std::min(width, text.size());
    row.append(padding - padding / 2, ' ').append(text).append(padding / 2, ' ');
}

// Infinities, NaN and magnitudes from 1e99 up give an empty cell.
std::string FormatCell(Real value) {
    return std::abs(value) < 1e99 ? fmt::format("{:9.2e}", static_cast<double>(value)) : "";
}

// `rows` is a copy, so each block starts again from the bare labels.
std::string FormatBlock(std::vector<std::string> rows, std::span<const OpTable::Column> columns) {
    for (const OpTable::Column& column : columns) {
        // The extra 1 keeps a blank before a name that fills its column.
        const size_t width =
            std::max({kMinCellWidth, column.instance.size() + 1, column.model.size() + 1});
        AppendCentred(rows[0], column.instance, width);
        AppendCentred(rows[1], column.model, width);
        for (size_t i = 0; i < column.values.size(); ++i) {
            AppendCentred(rows.at(i + 2), FormatCell(column.values[i]), width);
        }
    }
    std::string block;
    for (const std::string& row : rows) {
        // Drops the padding at the end of the row.
        block.append(row, 0, row.find_last_not_of(' ') + 1).push_back('\n');
    }
    return block + '\n';
}

}  // namespace

std::string FormatOpTable(const OpTable& table) {
    std::vector<std::string> labels{"Name:", "Model:"};
    labels.insert(labels.end(), table.labels.begin(), table.labels.end());
    size_t labelWidth = table.labelWidth;
    for (const std::string& label : labels) labelWidth = std::max(labelWidth, label.size());
    for (std::string& label : labels) label.resize(labelWidth, ' ');

    std::string text = fmt::format("{:24}--- {} ---\n", "", table.title);
    for (std::span rest(table.columns); !rest.empty();) {
        const size_t count = std::min(rest.size(), kColumnsPerBlock);
        text += FormatBlock(labels, rest.first(count));
        rest = rest.subspan(count);
    }
    return text;
}

}  // namespace vorna::VORNA_SOLVER
