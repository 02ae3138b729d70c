/*
 * Converts a font description between its dotted text form and LogFont. Both directions walk
 * kSignedFields and then kByteFields, so the order of these two arrays is the order of the numbers
 * in the text, and changing it would misread settings already stored.
 */
#include "text_and_parts/library/text/log_font.h"

#include <algorithm>
#include <charconv>

#include "base/text.h"

namespace vorna {
namespace {

constexpr std::string_view kStoredBlank = "\xAF";

constexpr int LogFont::*kSignedFields[] = {&LogFont::height, &LogFont::width, &LogFont::escapement,
                                           &LogFont::orientation, &LogFont::weight};
constexpr std::uint8_t LogFont::*kByteFields[] = {
    &LogFont::italic,       &LogFont::underline,       &LogFont::strikeOut,
    &LogFont::characterSet, &LogFont::outputPrecision, &LogFont::clippingPrecision,
    &LogFont::quality,      &LogFont::pitchAndFamily};

/// Takes a number and its dot off the front of `cursor`.
template <class Field>
bool ReadField(std::string_view& cursor, Field& field) {
    int value = 0;
    const auto [end, error] = std::from_chars(cursor.data(), cursor.data() + cursor.size(), value);
    cursor.remove_prefix(end - cursor.data());
    // from_chars takes a leading minus but no plus, and stops at the dot, which must follow at
    // once: "-12." gives -12, while "12" or "." fails.
    if (error != std::errc() || !cursor.starts_with('.')) return false;
    cursor.remove_prefix(1);
    field = static_cast<Field>(value);
    return true;
}

}  // namespace

std::optional<LogFont> ParseLogFontText(std::string_view text) {
    LogFont font;
    // `text` is captured by reference, so each call goes on where the one before stopped, from the
    // first array into the second.
    const auto read = [&](auto field) { return ReadField(text, font.*field); };
    if (!std::ranges::all_of(kSignedFields, read) || !std::ranges::all_of(kByteFields, read)) {
        return std::nullopt;
    }
    // Stored blanks are turned back after the word is taken, so they can't break the name apart.
    font.faceName = ReplaceAll(NextWord(text), kStoredBlank, " ");
    return font.faceName.empty() ? std::nullopt : std::optional(font);
}

std::string FormatLogFontText(const LogFont& font) {
    std::string text;
    for (const auto field : kSignedFields) text += std::to_string(font.*field) + '.';
    for (const auto field : kByteFields) text += std::to_string(font.*field) + '.';
    return text + ReplaceAll(font.faceName, " ", kStoredBlank);
}

}  // namespace vorna
