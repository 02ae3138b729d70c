/// Opening and saving schematic files. Every failure has been shown to the user when these return.
#pragma once

#include <filesystem>
#include <optional>

#include "schematic/model/files/schematic_text.h"

namespace vorna {

struct OpenedSchematic {
    std::optional<Sheet> sheet;  ///< With its nets named, but not yet normalised.
    bool cancelled = false;      ///< The user gave up on a file that cannot be opened.
};

/// `directory` is searched first for symbols; it is normally the file's own.
OpenedSchematic OpenSchematic(const std::filesystem::path& directory,
                              const std::filesystem::path& file, const ModelContext& context,
                              JumperMerging jumpers = JumperMerging::All);

/// Reads a schematic of the older editor: a text one directly, a binary one through that editor's
/// converter.
OpenedSchematic ConvertBinarySchematic(const std::filesystem::path& directory,
                                       const std::filesystem::path& file,
                                       const ModelContext& context,
                                       JumperMerging jumpers = JumperMerging::All);

/// One of the two, chosen by the file's extension.
OpenedSchematic LoadSchematic(const std::filesystem::path& directory,
                              const std::filesystem::path& file, const ModelContext& context,
                              JumperMerging jumpers = JumperMerging::All);

enum class SchematicSaveResult { Saved, Cancelled, Failed };

/// Asks first when symbols are missing. Unless it is saved, the old file stays as it was.
[[nodiscard]] SchematicSaveResult SaveSchematic(const Sheet& sheet,
                                                const std::filesystem::path& file,
                                                const ModelContext& context,
                                                Descriptions descriptions = Descriptions::Keep);

[[nodiscard]] bool CopyFileBytes(const std::filesystem::path& source,
                                 const std::filesystem::path& target, ModelHost& host);

}  // namespace vorna
