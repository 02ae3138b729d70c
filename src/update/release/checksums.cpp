#include "update/release/checksums.h"

#include <sodium.h>

#include <bit>

#include "base/gzip.h"
#include "base/library_cipher.h"
#include "base/path.h"

namespace vorna {
namespace {

/// The first two checksums start afresh in every block of a file, so this size is part of the
/// format. The plain text of an enciphered library is one single block.
constexpr std::size_t kBlockSize = 8191;

/// A release list counts this header in the size of an enciphered library, besides its plain text.
constexpr std::uint64_t kEncipheredHeaderSize = 28;

/// The nibble tables of CRC-16/ARC, except that the last high entry would be 0x4400 there. Release
/// lists are made with these values, so they must stay.
constexpr std::uint16_t kLowNibble[] = {0x0000, 0xC0C1, 0xC181, 0x0140, 0xC301, 0x03C0,
                                        0x0280, 0xC241, 0xC601, 0x06C0, 0x0780, 0xC741,
                                        0x0500, 0xC5C1, 0xC481, 0x0440};
constexpr std::uint16_t kHighNibble[] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00,
                                         0x2800, 0xE401, 0xA001, 0x6C00, 0x7800, 0xB401,
                                         0x5000, 0x9C01, 0x8801, 0x4600};

std::uint32_t ByteAt(std::string_view bytes, std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
}

/// Two registers: the high one takes the bytes at even places of each block, the low one the rest.
std::uint32_t Crc16Pair(std::string_view bytes, std::size_t blockSize) {
    std::uint32_t registers[2] = {};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::uint32_t& crc = registers[i % blockSize % 2];
        const std::uint32_t index = (crc ^ ByteAt(bytes, i)) & 0xFF;
        crc = kHighNibble[index >> 4] ^ kLowNibble[index & 15] ^ crc >> 8;
    }
    return registers[0] << 16 | registers[1];
}

/// The XOR of a block's little-endian words and of its left-over bytes, widened with their sign.
std::int32_t XorOfWords(std::string_view block) {
    const std::size_t whole = block.size() / 4 * 4;
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < whole; ++i) sum ^= ByteAt(block, i) << i % 4 * 8;
    for (char byte : block.substr(whole))
        sum ^= static_cast<std::uint32_t>(static_cast<std::int8_t>(byte));
    return static_cast<std::int32_t>(sum);
}

std::uint32_t XorFold(std::string_view bytes, std::size_t blockSize) {
    std::int32_t fold = 0;
    for (std::size_t start = 0; start < bytes.size(); start += blockSize) {
        const std::int32_t sum = XorOfWords(bytes.substr(start, blockSize));
        fold ^= sum ^ sum >> 8 ^ sum >> 16 ^ sum >> 24;
    }
    return static_cast<std::uint32_t>(fold);
}

std::uint32_t RotatingSum(std::string_view bytes) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        sum += std::rotl(ByteAt(bytes, i), static_cast<int>((i + 1) % 32));
    }
    return sum;
}

FileChecksums Checksums(std::string_view bytes, std::size_t blockSize) {
    return {bytes.size(), Crc16Pair(bytes, blockSize), XorFold(bytes, blockSize),
            RotatingSum(bytes), Crc32(bytes)};
}

}  // namespace

FileChecksums ChecksumFile(std::string_view bytes) {
    return Checksums(bytes, kBlockSize);
}

FileChecksums ChecksumReleaseFile(std::string_view path, std::string_view bytes,
                                  std::string_view libraryKey) {
    if (!HasExtension(PathFromText(path), ".sub")) return ChecksumFile(bytes);
    std::optional<std::string> text = DecipherLibraryText(bytes, libraryKey);
    if (!text) return ChecksumFile(bytes);
    FileChecksums checksums = Checksums(*text, std::max<std::size_t>(text->size(), 1));
    checksums.size += kEncipheredHeaderSize;
    sodium_memzero(text->data(), text->size());
    return checksums;
}

}  // namespace vorna
