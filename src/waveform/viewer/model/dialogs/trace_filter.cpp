/*
 * Matches names against wildcard filters in one pass from left to right, and tidies or extends
 * typed expressions. The filter is cut at its wildcards, and each literal piece is looked for from
 * where the match has got to. A '?' ties a piece that follows it directly to one exact place.
 */
#include "waveform/viewer/model/dialogs/trace_filter.h"

#include <algorithm>

#include "base/text.h"

namespace vorna {
namespace {

bool IsWildcard(char c) {
    return c == '*' || c == '?';
}

/// Where `piece` lies in `name` from `position` on: right there when anchored, else at its first
/// occurrence.
std::size_t FindPiece(std::string_view name, std::string_view piece, std::size_t position,
                      bool anchored) {
    if (!anchored) return FindNoCase(name, piece, position);
    // The bound is checked first because substr throws when the position is past the end.
    const bool there = position <= name.size() && HasPrefixNoCase(piece, name.substr(position));
    return there ? position : kNotFound;
}

}  // namespace

bool MatchesTraceFilter(std::string_view name, std::string_view filter) {
    filter = TrimBlanks(filter);
    if (filter.empty() || filter == "*") return true;
    if (std::ranges::none_of(filter, IsWildcard)) return ContainsNoCase(name, filter);

    std::size_t position = 0;
    bool anchored = false;
    while (true) {
        const auto wildcard = std::ranges::find_if(filter, IsWildcard);
        const std::string_view piece(filter.begin(), wildcard);
        // What follows the last piece in the name isn't checked, so "a*b" passes "abc".
        if (wildcard == filter.end()) {
            return piece.empty() || FindPiece(name, piece, position, anchored) != kNotFound;
        }
        if (!piece.empty()) {
            position = FindPiece(name, piece, position, anchored);
            if (position == kNotFound) return false;
            position += piece.size();
        }
        if (*wildcard == '?') {
            if (position >= name.size()) return false;
            ++position;
            // For "a?c" and "aabc", 'a' is found at 0 and 'c' must then stand at 2, where 'b' is,
            // so the name fails.
            anchored = true;
        } else if (!piece.empty()) {
            anchored = false;
        }
        filter.remove_prefix(wildcard - filter.begin() + 1);
        if (!filter.empty() && filter.front() == '?' && position >= name.size()) return false;
    }
}

std::string RemoveAllBlanks(std::string_view text) {
    std::string result(TrimBlanks(text));
    std::erase(result, ' ');
    return result;
}

std::string StripBlanksAndTabs(std::string_view text) {
    std::string result(TrimBlanks(text));
    std::erase_if(result, [](char c) { return c == ' ' || c == '\t'; });
    return result;
}

InsertedName InsertTraceName(std::string_view text, std::size_t selectionStart,
                             std::size_t selectionEnd, std::string_view name) {
    // The start is clamped first because std::clamp needs its lower bound within the upper. A
    // reversed selection counts as empty.
    selectionStart = std::min(selectionStart, text.size());
    selectionEnd = std::clamp(selectionEnd, selectionStart, text.size());
    if (selectionStart == selectionEnd) {
        std::string result(text);
        if (!result.empty()) result += ' ';
        result += name;
        return {result, result.size()};
    }
    std::string result(text.substr(0, selectionStart));
    result += name;
    // Taken before the tail is added, so the caret lands right after the name.
    const std::size_t caret = result.size();
    result += text.substr(selectionEnd);
    return {result, caret};
}

}  // namespace vorna
