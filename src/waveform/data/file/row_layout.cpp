/*
 * Fixes how a row is stored and which column type holds each variable. `EncodeRow` appends one row
 * to a buffer, while `MakeColumn` and `RowLayout` describe the same row to a reader. The three
 * must change together, since binary values are copied straight into the columns.
 */
#include "waveform/data/file/row_layout.h"

#include <fmt/format.h>

#include <cstring>
#include <iterator>

namespace vorna {
namespace {

// The row number stands before the first value only: row 3 with 0.5 and 2 gives "3", two tabs and
// 5.000000000000000e-01, then a line with one tab and 2.000000000000000e+00.
void EncodeText(bool complex, std::size_t rowNumber, std::span<const double> row,
                std::string& text) {
    const auto out = std::back_inserter(text);
    fmt::format_to(out, "{}\t", rowNumber);
    for (std::size_t i = 0; i < row.size(); i += complex ? 2 : 1) {
        if (complex) {
            fmt::format_to(out, "\t{:.15e},{:.15e}\n", row[i], row[i + 1]);
        } else {
            fmt::format_to(out, "\t{:.15e}\n", row[i]);
        }
    }
}

void EncodeDoubles(std::span<const double> values, std::string& bytes) {
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
}

void EncodeFloats(std::span<const double> values, std::string& bytes) {
    const std::size_t start = bytes.size();
    bytes.resize(start + values.size() * sizeof(float));
    char* out = bytes.data() + start;
    for (const double value : values) {
        const auto single = static_cast<float>(value);
        // `out` need not be aligned for a float, which rules out storing through a float pointer.
        std::memcpy(out, &single, sizeof single);
        out += sizeof single;
    }
}

}  // namespace

// `valueSize_` is computed from `abscissaSize_`, which must therefore be declared before it in the
// class.
RowLayout::RowLayout(const RawHeader& header)
    : variableCount_(header.variables.size()),
      abscissaSize_(header.flags.complex ? sizeof(std::complex<double>) : sizeof(double)),
      valueSize_(header.flags.complex || header.flags.doublePrecision ? abscissaSize_
                                                                      : sizeof(float)) {}

Column MakeColumn(const RawFlags& flags, std::size_t variable) {
    if (flags.complex) return ComplexColumn();
    if (variable == 0 || flags.doublePrecision || flags.ascii) return DoubleColumn();
    return FloatColumn();
}

void EncodeRow(const RawFlags& flags, std::size_t rowNumber, std::span<const double> row,
               std::string& bytes) {
    if (flags.ascii) {
        EncodeText(flags.complex, rowNumber, row, bytes);
    } else if (flags.complex || flags.doublePrecision) {
        EncodeDoubles(row, bytes);
    } else {
        // The abscissa stays a double: near 1, floats lie about 1e-7 apart, so times 1e-9 apart
        // would merge.
        EncodeDoubles(row.first(1), bytes);
        EncodeFloats(row.subspan(1), bytes);
    }
}

}  // namespace vorna
