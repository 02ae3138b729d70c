/// Reads the lines of symbol files, model libraries and scripts, passing over empty lines and
/// comment lines (those that start with '*' or ';').
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorna {

class LineReader {
public:
    /// The text must outlive the reader.
    explicit LineReader(std::string_view text) : rest_(text) {}

    /// The next physical line. A line of blanks counts as a line.
    std::optional<std::string_view> ReadTextLine();

    /// The next line with its '+' continuations joined, runs of blanks made single and no blanks
    /// around "=". A ';' comment is cut only where a continuation follows it.
    std::optional<std::string> ReadLogicalLine();

    /// The text that has not been read yet.
    std::string_view Rest() const { return rest_; }

private:
    std::optional<std::string_view> ReadContinuation();

    std::string_view rest_;
};

}  // namespace vorna
