/// Handing a schematic's connections to a circuit-board layout tool.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/model_context.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// Layouts are numbered from 1; the settings store the number.
inline constexpr int kPcbLayoutCount = 21;
inline constexpr int kDefaultPcbLayout = 12;

/// The lines after this one go into a second file.
inline constexpr std::string_view kPcbComponentFileSeparator = "--- START OF .CMP FILE ---";

/// What the export command shows of a layout.
struct PcbLayoutNames {
    std::string_view filter;    ///< The file dialog's entry.
    std::string_view patterns;  ///< Of the files that the layout writes.
    std::string_view title;     ///< Of the window that shows the result.
};

/// Empty names for a number that is not in use.
PcbLayoutNames NamesOfPcbLayout(int layout);

/// The lines, without their ends, for a normalised sheet and all blocks below it; none for an
/// unknown layout. Nothing after an error, which the user has been shown. `unsaved` says that the
/// sheet differs from its file.
std::optional<std::vector<std::string>> WritePcbNetlist(const Sheet& sheet,
                                                        const std::filesystem::path& directory,
                                                        const ModelContext& context, int layout,
                                                        bool unsaved = false);

/// Whether the lines hold the separator, and so go into two files.
bool HasPcbComponentFile(std::span<const std::string> lines);

/// Writes `file`, and a ".cmp" file beside it when the lines hold the separator; without lines,
/// nothing. A failure is shown to the user.
[[nodiscard]] bool SavePcbNetlist(std::span<const std::string> lines,
                                  const std::filesystem::path& file, ModelHost& host);

}  // namespace vorna
