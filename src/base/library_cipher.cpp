/*
 * Turns library text into a banner line and lines of hexadecimal, and back. The banner alone
 * decides whether a file counts as enciphered; the authentication tag then shows whether the key
 * and the contents fit together. Both directions call DeriveKey before any other libsodium
 * function, because it also initialises the library.
 */
#include "base/library_cipher.h"

#include <fmt/printf.h>
#include <sodium.h>

#include <array>
#include <span>
#include <vector>

#include "base/file.h"
#include "base/text.h"

namespace vorna {
namespace {

// This text is part of the file format: files written with a different banner would be taken for
// plain text.
constexpr std::string_view kBanner = "* Vorna enciphered library file, format 1";
constexpr std::size_t kBytesPerLine = 32;
constexpr std::size_t kNonceSize = crypto_secretbox_NONCEBYTES;
// What a box holds beyond the text: a nonce of 24 bytes and a tag of 16. A text of 100 bytes makes
// a box of 140, written as four full lines and one of 12 bytes.
constexpr std::size_t kOverhead = kNonceSize + crypto_secretbox_MACBYTES;

const unsigned char* BytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::array<unsigned char, crypto_secretbox_KEYBYTES> DeriveKey(std::string_view key) {
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("The cipher library can't be initialised.");
    std::array<unsigned char, crypto_secretbox_KEYBYTES> derived{};
    // Hashing brings a key of any length to the size the cipher needs, and the same key text gives
    // the same bytes on every run.
    crypto_generichash(derived.data(), derived.size(), BytesOf(key), key.size(), nullptr, 0);
    return derived;
}

std::string HexLines(std::span<const unsigned char> bytes) {
    std::string lines;
    while (!bytes.empty()) {
        const auto line = bytes.first(std::min(kBytesPerLine, bytes.size()));
        lines += fmt::format("{:02X}\n", fmt::join(line, ""));
        bytes = bytes.subspan(line.size());
    }
    return lines;
}

std::string EncryptionFailure(const FileError& error, const std::string& path) {
    using enum FileError::Action;
    switch (error.FailedAction()) {
        case Open: return fmt::sprintf("Can't open input file \"%s\"", path);
        case Read: return fmt::sprintf("Trouble reading input file \"%s\"", path);
        case Replace: return fmt::sprintf("Trouble renaming %s to %s", "the enciphered copy", path);
        // Failures to create and to write the temporary copy share this message.
        default: return fmt::sprintf("Can't create output file \"%s\"", path);
    }
}

}  // namespace

bool IsEncryptedLibraryText(std::string_view bytes) {
    return bytes.starts_with(kBanner);
}

bool IsEncryptedLibraryFile(const std::filesystem::path& path) {
    try {
        // Reading no more than the banner's length keeps the test cheap for large files; a shorter
        // file simply doesn't match.
        return IsEncryptedLibraryText(ReadFile(path, kBanner.size()));
    } catch (const FileError&) {
        return false;
    }
}

std::string EncipherLibraryText(std::string_view text, std::string_view key) {
    const auto derived = DeriveKey(key);
    std::vector<unsigned char> box(kOverhead + text.size());
    // The nonce must not repeat under one key, so each call draws a new one, and equal texts give
    // different files. It stands in front of the box unenciphered, since deciphering needs it.
    randombytes_buf(box.data(), kNonceSize);
    crypto_secretbox_easy(box.data() + kNonceSize, BytesOf(text), text.size(), box.data(),
                          derived.data());
    return std::string(kBanner) + '\n' + HexLines(box);
}

std::optional<std::string> DecipherLibraryText(std::string_view bytes, std::string_view key) {
    if (!IsEncryptedLibraryText(bytes)) return std::nullopt;
    const auto derived = DeriveKey(key);
    const std::string_view hex = TrimBlanks(bytes.substr(kBanner.size()));
    // Two digits make one byte. Line breaks are counted too, so the buffer is somewhat larger than
    // needed, and `size` holds the true length.
    std::vector<unsigned char> box(hex.size() / 2 + 1);
    std::size_t size = 0;
    // With no end pointer given, a character that is neither a digit nor in the ignored set makes
    // the decoding fail. The size check also keeps the subtraction below from wrapping around.
    if (sodium_hex2bin(box.data(), box.size(), hex.data(), hex.size(), " \r\n", &size, nullptr) !=
            0 ||
        size < kOverhead) {
        return std::nullopt;
    }
    std::string text(size - kOverhead, '\0');
    // The tag is checked before any text is given out. A changed byte and a wrong key fail alike,
    // which is why ReadLibraryText names both causes.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()),
                                   box.data() + kNonceSize, size - kNonceSize, box.data(),
                                   derived.data()) != 0) {
        return std::nullopt;
    }
    return text;
}

LibraryText ReadLibraryText(const std::filesystem::path& path, std::string_view key) {
    std::string bytes = ReadFile(path);
    if (!IsEncryptedLibraryText(bytes)) return {.text = std::move(bytes)};
    auto text = DecipherLibraryText(bytes, key);
    if (!text) {
        throw FileError(FileError::Action::Read, path,
                        "It is damaged, or enciphered with another key");
    }
    return {.text = std::move(*text), .enciphered = true};
}

std::optional<std::string> EncryptLibraryFile(const std::filesystem::path& path,
                                              std::string_view key) {
    try {
        const std::string text = ReadFile(path);
        // A second pass would encipher the banner and digits again, and deciphering once would
        // then give back enciphered text.
        if (IsEncryptedLibraryText(text))
            return fmt::sprintf("\"%s\" is already enciphered", path.native());
        SaveFile(path, EncipherLibraryText(text, key));
        return std::nullopt;
    } catch (const FileError& error) {
        return EncryptionFailure(error, path);
    }
}

}  // namespace vorna
