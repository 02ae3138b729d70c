/// The gzip format and its checksum.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorna {

std::string Gzip(std::string_view bytes);

/// Nothing when the data is damaged, cut short, or would unpack to more than `limit` bytes.
std::optional<std::string> Gunzip(std::string_view packed, std::size_t limit = 1u << 30);

std::uint32_t Crc32(std::string_view bytes);

}  // namespace vorna
