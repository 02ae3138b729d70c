/// The "Select Component Symbol" dialog, in which the user picks the next part to place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "schematic/model/model_context.h"

namespace vorna {

/// Where the browser stood at its last OK. One serves all windows: `Shared<SymbolBrowserMemory>()`.
struct SymbolBrowserMemory {
    std::filesystem::path topDirectory;
    std::string entry;  ///< The chosen symbol, relative to the top directory.
};

/// The path of the chosen symbol without its extension, for `FindSymbol`; nothing when none was
/// chosen. `extraDirectory`, the schematic's own, is offered too unless it is empty.
std::optional<std::filesystem::path> RunSymbolBrowserDialog(
    const std::filesystem::path& extraDirectory, SymbolBrowserMemory& memory,
    const ModelContext& model);

}  // namespace vorna
