/// Reads parts of a large file, which may be growing, without ever holding much of it.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/file.h"

namespace vorna {

/// Every failure throws `WaveformError`.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path);

    std::size_t Size() const;
    /// Fills `bytes` as far as the file reaches, and returns how far that is.
    std::size_t ReadSome(std::size_t position, std::span<char> bytes) const;
    void ReadAll(std::size_t position, std::span<char> bytes) const;

    /// Throws the error for this file with the given reason.
    [[noreturn]] void Fail(std::string_view reason) const;

private:
    std::filesystem::path path_;
    FileHandle file_;
};

/// Walks the lines of a file. A last line without its line feed may be unfinished and is not one.
class LineCursor {
public:
    LineCursor(const InputFile& file, std::size_t position) : file_(file), bufferStart_(position) {}

    /// The line with its line end, valid until the next call.
    std::optional<std::string_view> Next();

private:
    bool Refill();

    const InputFile& file_;
    std::size_t bufferStart_;
    std::string buffer_;
    std::size_t used_ = 0;
};

}  // namespace vorna
