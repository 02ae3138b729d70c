/// The text windows' font in the form of the setting "NetlistFont": thirteen numbers, each followed
/// by a dot, and the face name with the byte 0xAF for each blank.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorna {

struct LogFont {
    int height = 0;  ///< In pixels: of the characters when negative, else of their cells.
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;  ///< 400 is normal and 700 bold; 0 leaves it open.
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t characterSet = 0;
    std::uint8_t outputPrecision = 0;
    std::uint8_t clippingPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName{};

    bool operator==(const LogFont&) const = default;
};

/// Nothing unless all fourteen fields are there.
std::optional<LogFont> ParseLogFontText(std::string_view text);
std::string FormatLogFontText(const LogFont& font);

}  // namespace vorna
