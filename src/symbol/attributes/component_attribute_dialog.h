/// The "Component Attribute Editor", which lists and edits all attributes of a placed component.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "schematic/model/records/sheet.h"
#include "symbol/dialogs/open_request.h"

namespace vorna {

class AppContext;

struct ComponentAttributeRequest {
    const SymbolInstance& instance;
    std::filesystem::path schematicPath = {};  ///< Of the block; may be empty.
    /// Offered in a list for SpiceModel, provided that its present value is among them.
    std::vector<std::string> spiceModelChoices = {};
};

struct ComponentAttributeResult {
    /// All attributes of the instance as they are to be; nothing when none was changed.
    std::optional<std::vector<Attribute>> attributes;
    OpenRequest open;
};

/// Nothing after Cancel.
std::optional<ComponentAttributeResult> RunComponentAttributeDialog(
    const ComponentAttributeRequest& request, AppContext& app);

}  // namespace vorna
