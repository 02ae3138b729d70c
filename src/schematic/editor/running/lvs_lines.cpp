#include "schematic/editor/running/lvs_lines.h"

#include "base/text.h"

namespace vorna {
namespace {

constexpr std::string_view kBreaks = " \t()=,{}";
constexpr std::string_view kContinuation = "+ ";

/// The piece of `line` that ends at its last place to break before `length`; all of it when there
/// is none after `start`.
std::size_t BreakAfter(std::string_view line, std::size_t start, std::size_t length) {
    for (std::size_t i = length - 2; i > start; --i) {
        if (kBreaks.find(line[i]) != std::string_view::npos) return i + 1;
    }
    return line.size();
}

}  // namespace

std::string WrapLvsNetlistLines(std::string_view text, std::size_t length) {
    std::string wrapped;
    for (const std::string_view whole : SplitLines(text)) {
        std::string_view line = TrimBlanks(whole);
        if (line.starts_with('*')) {
            wrapped.append(line.substr(0, length - 1)).push_back('\n');
            continue;
        }
        std::string piece(line);
        std::size_t start = 0;
        while (piece.size() >= length) {
            const std::size_t end = BreakAfter(piece, start, length);
            if (end == piece.size()) break;
            wrapped.append(piece, 0, end).push_back('\n');
            piece = std::string(kContinuation).append(piece, end);
            start = kContinuation.size();
        }
        wrapped.append(piece).push_back('\n');
    }
    return wrapped;
}

}  // namespace vorna
