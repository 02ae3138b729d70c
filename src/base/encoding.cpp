/*
 * Converts text between encodings: one loop turns a mix of Latin-1 and UTF-8 into UTF-8, the other
 * shrinks multi-byte micro signs to one Latin-1 byte. Both ask a helper for the length of the
 * sequence at the front, where 0 means none, and drop at least one byte per round, so they end on
 * any input.
 */
#include "base/encoding.h"

#include <algorithm>
#include <bit>

namespace vorna {
namespace {

// 0xB5 becomes 0xC0 | 2 = 0xC2, then 0x80 | 0x35 = 0xB5.
void AppendAsUtf8(std::string& out, char latin1) {
    const auto byte = static_cast<unsigned char>(latin1);
    if (byte >= 0x80) out += static_cast<char>(0xC0 | byte >> 6);
    out += byte >= 0x80 ? static_cast<char>(0x80 | (byte & 0x3F)) : latin1;
}

/// The length of the multi-byte UTF-8 sequence that starts the text, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    // The text must not be empty.
    const auto lead = static_cast<unsigned char>(text.front());
    // The leading one bits give the length: 0xE2 is 11100010, so 3.
    const auto length = static_cast<std::size_t>(std::countl_one(lead));
    if (lead < 0xC2 || lead > 0xF4 || text.size() < length) return 0;
    const auto continues = [](char c) { return (c & 0xC0) == 0x80; };
    return std::ranges::all_of(text.substr(1, length - 1), continues) ? length : 0;
}

}  // namespace

std::string MixedTextToUtf8(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) AppendAsUtf8(result, text.front());
        // Appends nothing when the length is 0.
        result += text.substr(0, length);
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return result;
}

std::size_t MicroSignLength(std::string_view text) {
    if (text.empty() || static_cast<unsigned char>(text.front()) < 0x80) return 0;
    for (std::string_view sign : {"\xB5", "\xC2\xB5", "\xCE\xBC", "\xA6\xCC"}) {
        if (text.starts_with(sign)) return sign.size();
    }
    return 0;
}

std::string NormalizeMicroSigns(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = MicroSignLength(text);
        result += length > 0 ? kMicroSign : text.front();
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return result;
}

}  // namespace vorna
