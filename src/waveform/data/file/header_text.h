/// The text at the start of a waveform file.
#pragma once

#include <string>
#include <string_view>

#include "waveform/data/raw_header.h"

namespace vorna {

inline constexpr std::string_view kTitleKey = "Title:";
inline constexpr std::string_view kFlagsKey = "Flags:";
inline constexpr std::string_view kPointCountKey = "No. Points:";

/// Everything up to and including the line "Binary:" or "Values:".
std::string FormatHeader(const RawHeader& header, std::size_t pointCount);

/// The whole line, of a fixed width so that it can be rewritten in place.
std::string FormatPointCountLine(std::size_t pointCount);

bool IsLastHeaderLine(std::string_view line);

struct ParsedHeader {
    RawHeader header;
    std::size_t pointCount = 0;  ///< As the text claims.
};

/// Skips keys that it does not know. Throws `WaveformError`.
ParsedHeader ParseHeader(std::string_view text);

}  // namespace vorna
