/// Asks which of a schematic's analyses to run.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace vorna {

/// The index of the chosen directive; nothing after Cancel.
std::optional<std::size_t> RunSelectAnalysisDialog(std::span<const std::string> directives);

}  // namespace vorna
