/// The binary files of part libraries (.cap, .ind, .bead, .res): a count, then for each record a
/// reference to its class and its fields, all little-endian. The first record names the class.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

std::string EncodePartArchive(PartKind kind, std::span<const PartRecord> records);

/// Nothing when the bytes are cut short or are no archive of this kind of record.
std::optional<std::vector<PartRecord>> DecodePartArchive(PartKind kind, std::string_view bytes);

/// Throws FileError, also for a damaged file.
std::vector<PartRecord> ReadPartLibrary(PartKind kind, const std::filesystem::path& path);

/// Throws FileError and then leaves the old file as it was.
void SavePartLibrary(PartKind kind, std::span<const PartRecord> records,
                     const std::filesystem::path& path);

}  // namespace vorna
