/// How the rows of a waveform file are laid out in bytes.
#pragma once

#include <bit>
#include <span>
#include <string>

#include "waveform/data/column.h"
#include "waveform/data/raw_header.h"

namespace vorna {

static_assert(std::endian::native == std::endian::little, "Binary rows are copied as they are");

/// The sizes and places of the values in a binary row.
class RowLayout {
public:
    explicit RowLayout(const RawHeader& header);

    std::size_t SizeOf(std::size_t variable) const {
        return variable == 0 ? abscissaSize_ : valueSize_;
    }
    std::size_t OffsetOf(std::size_t variable) const {
        return variable == 0 ? 0 : abscissaSize_ + (variable - 1) * valueSize_;
    }
    std::size_t RowSize() const { return OffsetOf(variableCount_); }

private:
    std::size_t variableCount_;
    std::size_t abscissaSize_;
    std::size_t valueSize_;
};

/// An empty column of the type in which the file holds the variable; text is held as doubles.
Column MakeColumn(const RawFlags& flags, std::size_t variable);

/// Appends the binary or text form of a row of `RawHeader::RowWidth` doubles.
void EncodeRow(const RawFlags& flags, std::size_t rowNumber, std::span<const double> row,
               std::string& bytes);

}  // namespace vorna
