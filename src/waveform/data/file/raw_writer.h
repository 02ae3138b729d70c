/// Streams the rows of a simulation into a waveform file that can be read while it grows.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "base/file.h"
#include "waveform/data/raw_header.h"

namespace vorna {

/// Every failure, a full disk among them, throws `WaveformError`.
class RawWriter {
public:
    /// Writes the header, with the current date if it has none. An older file of that name is
    /// replaced, not overwritten: a window that has it open goes on seeing the old data.
    RawWriter(std::filesystem::path path, RawHeader header);
    /// Writes what it still can; call `Close` to learn of a failure.
    ~RawWriter();

    const RawHeader& Header() const { return header_; }
    std::size_t RowCount() const { return rowCount_; }

    /// Takes `RawHeader::RowWidth` doubles. Allocates nothing once the buffer has filled.
    void WriteRow(std::span<const double> row);
    /// Hands all rows to the file and brings its point count up to date.
    void Flush();
    /// Starts the file anew, without rows; `offset` is the simulated time of the new stored time 0.
    void DiscardPast(double offset);
    void Close();

private:
    void Create();
    void WriteAt(std::size_t position, std::string_view bytes);

    std::filesystem::path path_;
    RawHeader header_;
    FileHandle file_;
    std::string buffer_;
    std::size_t rowCount_ = 0;
    std::size_t fileSize_ = 0;
    std::size_t pointCountPosition_ = 0;
};

}  // namespace vorna
