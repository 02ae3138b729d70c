/// The buttons "Open Symbol:" and "Open Schematic:" of a component's dialog, each beside its path.
#pragma once

#include <filesystem>
#include <functional>

#include "platform/dialogs/form.h"
#include "symbol/dialogs/open_request.h"

namespace vorna {

struct OpenTargets {
    std::filesystem::path symbol;
    std::filesystem::path schematic;  ///< Its button appears only when the file exists.
    std::function<std::string()> instanceName;
};

/// Each button acts as OK and, when that closes the dialog, leaves its wish in `request`.
void AddOpenButtons(FormDialog& dialog, const OpenTargets& targets, OpenRequest& request);

}  // namespace vorna
