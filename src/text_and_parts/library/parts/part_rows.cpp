/*
 * Turns part records into tab-separated lines and back, steered by the row fields that
 * DescribeParts gives for the kind. Writing and reading walk those fields in the same order, so
 * the position in the line alone says which member a field belongs to. FormatField and ParseField
 * are a pair: a change to how one treats a text, count or real number needs its counterpart in the
 * other.
 */
#include "text_and_parts/library/parts/part_rows.h"

#include <fmt/printf.h>

#include "base/number_parse.h"
#include "base/text.h"
#include "text_and_parts/library/parts/part_description.h"

namespace vorna {
namespace {

std::string FormatField(const PartRecord& record, const PartRowField& column) {
    if (const auto* text = std::get_if<PartText>(&column.field)) return record.**text;
    if (const auto* count = std::get_if<PartCount>(&column.field)) {
        return std::to_string(record.**count);
    }
    // %g keeps six significant digits, so 1234567 goes out as 1.23457e+06. With a scale of 1e6, a
    // stored 4.7e-06 is written as 4.7, and ParseField divides the scale out again.
    return fmt::sprintf("%g", NumberOf(record, column.field) * column.scale);
}

void ParseField(PartRecord& record, const PartRowField& column, std::string_view field) {
    if (const auto* text = std::get_if<PartText>(&column.field)) {
        record.** text = field;
    } else if (const auto* count = std::get_if<PartCount>(&column.field)) {
        record.** count = LeadingInteger(field);
    } else {
        record.*std::get<PartReal>(column.field) =
            static_cast<float>(LeadingDouble(field)) * static_cast<float>(1 / column.scale);
    }
}

/// Takes a field and the tab after it off the front of `line`.
std::string_view NextClipboardField(std::string_view& line) {
    const std::size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    line = tab == kNotFound ? std::string_view() : line.substr(tab + 1);
    return TrimLeadingBlanks(field);
}

}  // namespace

std::string FormatPartRows(PartKind kind, std::span<const PartRecord> records) {
    std::string text;
    for (const PartRecord& record : records) {
        for (const PartRowField& column : DescribeParts(kind).rowFields) {
            text += FormatField(record, column) + '\t';
        }
        // Each field has added a tab, and the last one becomes the line feed. This relies on the
        // kind having at least one row field.
        text.back() = '\n';
    }
    return text;
}

std::optional<PartRecord> ParsePartRow(PartKind kind, std::string_view line) {
    PartRecord record;
    for (const PartRowField& column : DescribeParts(kind).rowFields) {
        // An empty field in the middle still counts, because its tab is left in the line.
        if (line.empty()) return std::nullopt;
        ParseField(record, column, NextClipboardField(line));
    }
    return record;
}

std::vector<PartRecord> ParsePartRows(PartKind kind, std::string_view text) {
    const std::string lines = ReplaceAll(text, "\f", "\n");
    std::vector<PartRecord> records;
    for (const std::string_view line : SplitLines(lines)) {
        if (auto record = ParsePartRow(kind, line)) records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace vorna
