/*
 * Takes lines off the front of one view that all reads share, and builds logical lines out of text
 * lines. Looking ahead works on a copy of the reader, which replaces the original only when a
 * continuation is found.
 */
#include "base/line_reader.h"

#include <algorithm>

#include "base/text.h"

namespace vorna {

std::optional<std::string_view> LineReader::ReadTextLine() {
    while (!rest_.empty()) {
        const std::string_view line = NextLine(rest_);
        const std::string_view start = TrimLeadingBlanks(line);
        if (!line.empty() && !start.starts_with('*') && !start.starts_with(';')) return line;
    }
    return std::nullopt;
}

/// The text after the '+' if the next line is a continuation; otherwise reads nothing.
std::optional<std::string_view> LineReader::ReadContinuation() {
    LineReader ahead = *this;
    const std::string_view line = TrimLeadingBlanks(ahead.ReadTextLine().value_or(""));
    if (!line.starts_with('+')) return std::nullopt;
    *this = ahead;
    return line.substr(1);
}

std::optional<std::string> LineReader::ReadLogicalLine() {
    std::optional<std::string_view> piece = ReadTextLine();
    if (!piece) return std::nullopt;
    std::string line;
    while (const auto next = ReadContinuation()) {
        // A piece is held back until its successor is known, because only a continued piece loses
        // its ';' comment. The added blank keeps the last word of one line apart from the first of
        // the next.
        line += NormalizeAssignments(piece->substr(0, piece->find(';'))) + ' ';
        piece = next;
    }
    line += NormalizeAssignments(*piece);
    const auto repeated =
        std::ranges::unique(line, [](char a, char b) { return a == ' ' && b == ' '; });
    line.erase(repeated.begin(), repeated.end());
    return std::string(TrimLeadingBlanks(line));
}

}  // namespace vorna
