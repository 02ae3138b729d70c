/// Reads chosen variables from a waveform file in any of its layouts.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "waveform/data/column.h"
#include "waveform/data/file/input_file.h"
#include "waveform/data/raw_header.h"

namespace vorna {

/// The size of the file decides how many rows there are, never the count in its header: the file
/// may be growing, or cut short. Every failure throws `WaveformError`.
class RawReader {
public:
    explicit RawReader(const std::filesystem::path& path);

    const RawHeader& Header() const { return header_; }
    /// The header as it stands in the file.
    const std::string& HeaderText() const { return headerText_; }

    /// The whole rows that a binary file holds now.
    std::size_t CountBinaryRows() const;

    /// One column per variable, of the first `rowCount` rows or else of all whole rows.
    std::vector<Column> Read(std::span<const std::size_t> variables,
                             std::optional<std::size_t> rowCount = {}) const;

    /// For a binary file stored row by row: copies the values of each variable in `rowCount` rows
    /// from `firstRow` on, as they are stored, to the matching destination.
    void Gather(std::span<const std::size_t> variables, std::size_t firstRow, std::size_t rowCount,
                std::span<char* const> destinations) const;

private:
    void ReadHeader();
    void ReadBinary(std::span<const std::size_t> variables, std::size_t rowCount,
                    std::vector<Column>& columns) const;
    std::size_t ReadText(std::span<const std::size_t> variables, std::size_t rowLimit,
                         std::vector<Column>& columns) const;
    void AppendTextValue(std::string_view line, Column& column) const;

    InputFile file_;
    std::string headerText_;
    RawHeader header_;
    std::size_t statedRowCount_ = 0;
};

}  // namespace vorna
