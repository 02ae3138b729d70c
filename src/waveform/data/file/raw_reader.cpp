/*
 * Reads the header when the object is made, and values only on request. The length of the header
 * text is also the position of the first data byte, from which the data reads count. `Read` makes
 * one column per wanted variable and fills it from text lines, from rows or, with `fastAccess`,
 * from one contiguous run per variable. Binary values are copied byte for byte, so the column
 * types have to agree with `RowLayout`.
 */
#include "waveform/data/file/raw_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "base/text.h"
#include "waveform/data/file/header_text.h"
#include "waveform/data/file/row_layout.h"
#include "waveform/data/waveform_error.h"

namespace vorna {
namespace {

constexpr std::size_t kLargestHeader = 256 << 20;
constexpr std::size_t kBlockSize = 256 << 10;

/// Skipping this many bytes of each row pays for a read of its own per row.
constexpr std::size_t kWorthSkipping = 4 << 10;

// A size fixed at compile time lets each `memcpy` become a plain load and store, and the source
// need not be aligned.
template <std::size_t kSize>
void CopyStrided(const char* from, std::size_t stride, std::size_t count, char* to) {
    for (std::size_t i = 0; i < count; ++i) std::memcpy(to + i * kSize, from + i * stride, kSize);
}

void CopyStrided(std::size_t size, const char* from, std::size_t stride, std::size_t count,
                 char* to) {
    switch (size) {
        case sizeof(float): return CopyStrided<sizeof(float)>(from, stride, count, to);
        case sizeof(double): return CopyStrided<sizeof(double)>(from, stride, count, to);
        default: return CopyStrided<sizeof(std::complex<double>)>(from, stride, count, to);
    }
}

/// Returns the bytes of the values.
char* Resize(Column& column, std::size_t rowCount) {
    return std::visit(
        [rowCount](auto& values) {
            values.resize(rowCount);
            return reinterpret_cast<char*>(values.data());
        },
        column);
}

/// Unlike the readers of netlist numbers, this takes "inf" and "nan".
std::optional<double> ParseStoredNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value);
    // The number must fill the text: "1.5V", an empty text and the out-of-range "1e999" are all
    // refused.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

RawReader::RawReader(const std::filesystem::path& path) : file_(path) {
    ReadHeader();
}

void RawReader::ReadHeader() {
    // Blanks stay where the file is shorter than the key, so such a file fails the comparison.
    std::string start(kTitleKey.size(), ' ');
    file_.ReadSome(0, start);
    if (start != kTitleKey) file_.Fail("This is not a waveform file");

    LineCursor lines(file_, 0);
    std::optional<std::string_view> line;
    do {
        line = lines.Next();
        if (!line || headerText_.size() > kLargestHeader) file_.Fail("The header has no end");
        // Appended with its line end, since dropping that would shift every data position.
        headerText_ += *line;
    } while (!IsLastHeaderLine(*line));

    try {
        ParsedHeader parsed = ParseHeader(headerText_);
        header_ = std::move(parsed.header);
        statedRowCount_ = parsed.pointCount;
    } catch (const WaveformError& error) {
        file_.Fail(error.what());
    }
}

std::size_t RawReader::CountBinaryRows() const {
    // If the file has shrunk below its header, `max` makes the difference 0 instead of letting it
    // wrap. The division drops an unfinished row: 40 bytes in rows of 16 are 2 rows.
    const std::size_t dataSize = std::max(file_.Size(), headerText_.size()) - headerText_.size();
    const std::size_t rowCount = dataSize / RowLayout(header_).RowSize();
    // Here the count says where each variable starts, so with a wrong one nothing can be trusted.
    if (header_.flags.fastAccess && rowCount != statedRowCount_) {
        file_.Fail("The size of the file does not match its number of points");
    }
    return rowCount;
}

std::vector<Column> RawReader::Read(std::span<const std::size_t> variables,
                                    std::optional<std::size_t> rowCount) const {
    std::vector<Column> columns;
    for (const std::size_t variable : variables) {
        columns.push_back(MakeColumn(header_.flags, variable));
    }
    if (!header_.flags.ascii) {
        ReadBinary(variables, rowCount ? *rowCount : CountBinaryRows(), columns);
        return columns;
    }
    const std::size_t rowsRead =
        ReadText(variables, rowCount.value_or(std::numeric_limits<std::size_t>::max()), columns);
    if (rowsRead < rowCount.value_or(0)) file_.Fail("The file has been cut short");
    // Cuts off the values of an unfinished last row, so that the columns are equally long.
    for (Column& column : columns) Resize(column, rowsRead);
    return columns;
}

void RawReader::ReadBinary(std::span<const std::size_t> variables, std::size_t rowCount,
                           std::vector<Column>& columns) const {
    std::vector<char*> destinations;
    for (Column& column : columns) destinations.push_back(Resize(column, rowCount));
    if (!header_.flags.fastAccess) return Gather(variables, 0, rowCount, destinations);

    const RowLayout layout(header_);
    // Each variable starts where those before it end, for all stated rows: with an 8-byte
    // abscissa, 4-byte values and 1000 points, variable 2 starts (8 + 4) * 1000 = 12000 bytes into
    // the data.
    for (std::size_t i = 0; i < variables.size(); ++i) {
        file_.ReadAll(headerText_.size() + layout.OffsetOf(variables[i]) * statedRowCount_,
                      {destinations[i], rowCount * layout.SizeOf(variables[i])});
    }
}

void RawReader::Gather(std::span<const std::size_t> variables, std::size_t firstRow,
                       std::size_t rowCount, std::span<char* const> destinations) const {
    // `minmax` must not be given an empty range.
    if (variables.empty()) return;
    const RowLayout layout(header_);
    const std::size_t rowSize = layout.RowSize();
    // One read covers everything from the lowest to the highest wanted variable. In rows of an
    // 8-byte abscissa and four 4-byte values, variables 2 and 3 give `skipped` 12 and `needed` 8.
    const auto [lowest, highest] = std::ranges::minmax(variables);
    const std::size_t skipped = layout.OffsetOf(lowest);
    const std::size_t needed = layout.OffsetOf(highest + 1) - skipped;
    // In that example 24 - 8 is far below 4096, so a block takes 262144 / 24 = 10922 rows. A row
    // wider than a block still gets one.
    const std::size_t blockRows =
        rowSize - needed >= kWorthSkipping ? 1 : std::max<std::size_t>(kBlockSize / rowSize, 1);

    // The last row of a block ends with the highest wanted variable, so no read asks for bytes
    // after it, which a growing file may not have yet.
    std::vector<char> block((blockRows - 1) * rowSize + needed);
    for (std::size_t done = 0; done < rowCount; done += blockRows) {
        const std::size_t rows = std::min(blockRows, rowCount - done);
        file_.ReadAll(headerText_.size() + (firstRow + done) * rowSize + skipped,
                      {block.data(), (rows - 1) * rowSize + needed});
        for (std::size_t i = 0; i < variables.size(); ++i) {
            const std::size_t size = layout.SizeOf(variables[i]);
            CopyStrided(size, &block[layout.OffsetOf(variables[i]) - skipped], rowSize, rows,
                        destinations[i] + done * size);
        }
    }
}

/// Returns the number of whole rows; the columns may hold the start of one more.
std::size_t RawReader::ReadText(std::span<const std::size_t> variables, std::size_t rowLimit,
                                std::vector<Column>& columns) const {
    // Null for variables that were not asked for; their lines are still counted, to keep the place
    // in the row.
    std::vector<Column*> columnOf(header_.variables.size());
    for (std::size_t i = 0; i < variables.size(); ++i) columnOf[variables[i]] = &columns[i];

    LineCursor lines(file_, headerText_.size());
    std::size_t row = 0;
    std::size_t variable = 0;
    while (row < rowLimit) {
        const std::optional<std::string_view> line = lines.Next();
        if (!line) break;
        std::string_view value = TrimBlanks(*line);
        if (value.empty()) continue;
        if (variable == 0) NextWord(value);  // the row number
        if (columnOf[variable]) AppendTextValue(TrimLeadingBlanks(value), *columnOf[variable]);
        if (++variable == columnOf.size()) {
            variable = 0;
            ++row;
        }
    }
    return row;
}

void RawReader::AppendTextValue(std::string_view line, Column& column) const {
    const std::size_t comma = line.find(',');
    const std::optional<double> real = ParseStoredNumber(line.substr(0, comma));
    // A value without a comma is real: "2.5" gives 2.5 and 0, "1,2" gives 1 and 2.
    const std::optional<double> imaginary =
        comma == kNotFound ? 0.0 : ParseStoredNumber(line.substr(comma + 1));
    if (!real || !imaginary) file_.Fail("A value is not a number");
    if (auto* values = std::get_if<ComplexColumn>(&column)) {
        values->emplace_back(*real, *imaginary);
    } else {
        // `MakeColumn` gives no float column for a text file, so `get` finds the type it expects.
        std::get<DoubleColumn>(column).push_back(*real);
    }
}

}  // namespace vorna
