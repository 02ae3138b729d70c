/// The size and four checksums by which a release list tells whether a file has changed. They guard
/// against accidents only; signed_hashes.h guards against forgery.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorna {

struct FileChecksums {
    std::uint64_t size = 0;
    std::uint32_t crc16Pair = 0;
    std::uint32_t xorFold = 0;
    std::uint32_t rotatingSum = 0;
    std::uint32_t crc32 = 0;

    bool operator==(const FileChecksums&) const = default;
};

FileChecksums ChecksumFile(std::string_view bytes);

/// How a release list checks the file at `path`. An enciphered ".sub" library that `libraryKey`
/// opens is checked by its plain text, so that enciphering it anew doesn't make it a new file.
FileChecksums ChecksumReleaseFile(std::string_view path, std::string_view bytes,
                                  std::string_view libraryKey);

}  // namespace vorna
