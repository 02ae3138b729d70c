/*
 * Scans, compares and rewrites text on top of the header's ASCII character classes. The scanning
 * functions share one protocol: the caller's cursor is a view that shrinks from the front as words
 * or lines are taken. The pieces handed back are views into the same buffer, which must therefore
 * outlive them. SplitWords, SplitLines and Split repeat such steps until the text is used up,
 * while the functions that change text return new strings.
 */
#include "base/text.h"

#include <algorithm>
#include <cstdint>

namespace vorna {
namespace {

bool SameLetter(char a, char b) {
    return ToLower(a) == ToLower(b);
}

/// Takes the characters before the first that satisfies `isEnd` off the front of `cursor`.
template <class Predicate>
std::string_view TakeUntil(std::string_view& cursor, Predicate isEnd) {
    // When nothing satisfies `isEnd`, the whole rest is taken and the cursor ends up empty.
    const std::string_view taken(cursor.begin(), std::ranges::find_if(cursor, isEnd));
    cursor.remove_prefix(taken.size());
    return taken;
}

}  // namespace

std::string ToLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = ToLower(c);
    return result;
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = ToUpper(c);
    return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, SameLetter);
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const auto [inA, inB] = std::ranges::mismatch(a, b, SameLetter);
    // The end of a text ranks as -1, below any byte, so a prefix sorts first: "ab" against "ABC"
    // gives -1 - 99 = -100. The unsigned cast puts bytes above 127 after ASCII.
    const auto rank = [](auto at, std::string_view text) {
        return at == text.end() ? -1 : static_cast<unsigned char>(ToLower(*at));
    };
    return rank(inA, a) - rank(inB, b);
}

bool HasPrefixNoCase(std::string_view prefix, std::string_view text) {
    // substr clamps to the text's length, so a text shorter than the prefix compares unequal.
    return EqualsNoCase(prefix, text.substr(0, prefix.size()));
}

bool HasSuffixNoCase(std::string_view suffix, std::string_view text) {
    return text.size() >= suffix.size() &&
           EqualsNoCase(suffix, text.substr(text.size() - suffix.size()));
}

std::size_t FindNoCase(std::string_view text, std::string_view part, std::size_t from) {
    // substr would throw for a `from` past the end, and an empty part would yield an empty match,
    // which the test below takes for a miss.
    if (part.empty() || from > text.size()) return kNotFound;
    const auto found = std::ranges::search(text.substr(from), part, SameLetter);
    // The match points into the same buffer as `text`, so the distance counts from the start of
    // the whole text and not from `from`.
    return found.empty() ? kNotFound : static_cast<std::size_t>(found.begin() - text.begin());
}

std::string_view TrimLeadingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view TrimBlanks(std::string_view text) {
    return TrimTrailingBlanks(TrimLeadingBlanks(text));
}

std::string_view NextWord(std::string_view& cursor) {
    cursor = TrimLeadingBlanks(cursor);
    return TakeUntil(cursor, IsBlank);
}

std::string_view NextWordToSemicolon(std::string_view& cursor) {
    cursor = TrimLeadingBlanks(cursor);
    return TakeUntil(cursor, [](char c) { return IsBlank(c) || c == ';'; });
}

std::string_view NextLine(std::string_view& cursor) {
    const std::string_view line = TakeUntil(cursor, [](char c) { return c == '\r' || c == '\n'; });
    // The cursor is empty here when the last line had no line end. CR LF must go as a pair, or its
    // LF would count as a further, empty line.
    if (!cursor.empty()) cursor.remove_prefix(cursor.starts_with("\r\n") ? 2 : 1);
    return line;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    for (auto word = NextWord(text); !word.empty(); word = NextWord(text)) words.push_back(word);
    return words;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) lines.push_back(NextLine(text));
    return lines;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        pieces.push_back(TakeUntil(text, [separator](char c) { return c == separator; }));
        // Testing after the push keeps a final empty piece: "a,b," gives "a", "b" and "", and an
        // empty text gives one empty piece.
        if (text.empty()) return pieces;
        text.remove_prefix(1);
    }
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    std::string result;
    for (const std::string& piece : pieces) {
        // Compares addresses, not contents, to tell the first piece from a later one with equal
        // text.
        if (&piece != pieces.data()) result += separator;
        result += piece;
    }
    return result;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 forever without using up any text; it leaves the text
    // unchanged instead.
    if (!from.empty()) {
        for (auto at = text.find(from); at != kNotFound; at = text.find(from)) {
            result.append(text.substr(0, at)).append(to);
            text.remove_prefix(at + from.size());
        }
    }
    return result.append(text);
}

std::string NormalizeAssignments(std::string_view line) {
    std::string result;
    for (char c : line) {
        if (c == '\t') c = ' ';
        // Blanks after "=" are skipped here and those before it are popped below, so "a = 1"
        // becomes "a=1". Blanks elsewhere stay.
        if (c == ' ' && result.ends_with('=')) continue;
        while (c == '=' && result.ends_with(' ')) result.pop_back();
        result += c;
    }
    return result;
}

std::string WithCrLf(std::string_view text) {
    // Going through plain LF first keeps an existing CR LF from becoming CR CR LF.
    return ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\n", "\r\n");
}

std::size_t HashNoCase::operator()(std::string_view text) const {
    std::uint64_t hash = 0xcbf29ce484222325;  // FNV-1a
    // Folds case exactly as EqualsNoCase does; names that compare equal must hash alike, or
    // NameMap would miss them.
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(ToLower(c))) * 0x100000001b3;
    return hash;
}

}  // namespace vorna
