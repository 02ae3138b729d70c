/// Files hold Latin-1 text, while paths, terminals and other programs' files may hold UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vorna {

inline constexpr char kMicroSign = '\xB5';
inline constexpr char kDegreeSign = '\xB0';
inline constexpr char kSectionSign = '\xA7';

/// For messages, which mix Latin-1 text with UTF-8 paths: well-formed UTF-8 sequences are kept and
/// every other byte is read as Latin-1.
std::string MixedTextToUtf8(std::string_view text);

/// Replaces the two-byte micro signs of UTF-8 (the sign and the Greek letter) and of GB2312 by the
/// Latin-1 one.
std::string NormalizeMicroSigns(std::string_view text);

/// The number of bytes of the micro sign, in any of those encodings, that starts the text; else 0.
std::size_t MicroSignLength(std::string_view text);

}  // namespace vorna
