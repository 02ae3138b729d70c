/// Edits the name and parameters of a hierarchical block, and leads to its symbol and schematic.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "symbol/dialogs/open_request.h"

namespace vorna {

struct BlockFields {
    std::string instanceName = {};
    bool nameVisible = true;
    std::string parameters = {};
    bool parametersVisible = true;

    friend bool operator==(const BlockFields&, const BlockFields&) = default;
};

struct SchematicBlockRequest {
    std::filesystem::path symbolPath;
    std::filesystem::path schematicPath;
    BlockFields fields;
};

struct SchematicBlockResult {
    BlockFields fields;  ///< Both texts are trimmed.
    OpenRequest open;
};

/// Nothing after Cancel.
std::optional<SchematicBlockResult> RunSchematicBlockDialog(const SchematicBlockRequest& request);

}  // namespace vorna
