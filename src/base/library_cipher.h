/// Enciphered library files: a text banner followed by authenticated ciphertext in hexadecimal.
/// The key is a setting that every installation holds, so this hides a model from casual reading
/// only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorna {

bool IsEncryptedLibraryText(std::string_view bytes);

/// False also when the file can't be read.
bool IsEncryptedLibraryFile(const std::filesystem::path& path);

std::string EncipherLibraryText(std::string_view text, std::string_view key);

/// Nothing when the file is damaged or was made with another key.
std::optional<std::string> DecipherLibraryText(std::string_view bytes, std::string_view key);

struct LibraryText {
    std::string text;
    bool enciphered = false;
};

/// The plain text of a file, enciphered or not. Throws FileError.
LibraryText ReadLibraryText(const std::filesystem::path& path, std::string_view key);

/// Enciphers a file in place. Returns the message if it fails, and leaves the file as it was.
std::optional<std::string> EncryptLibraryFile(const std::filesystem::path& path,
                                              std::string_view key);

}  // namespace vorna
