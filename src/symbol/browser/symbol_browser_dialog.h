/// The "Select Component Symbol" dialog, in which the user picks the next part to place.
#pragma once

#include <filesystem>
#include <optional>

namespace vorna {

class AppContext;

/// The path of the chosen symbol without its extension, for `FindSymbol`; nothing when none was
/// chosen. `extraDirectory`, the schematic's own, is offered too unless it is empty. The dialog
/// opens where it stood at its last OK.
std::optional<std::filesystem::path> RunSymbolBrowserDialog(
    const std::filesystem::path& extraDirectory, AppContext& app);

}  // namespace vorna
