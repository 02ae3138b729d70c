/// The text format of schematics (.asc, and the demo circuits' .app).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "schematic/model/model_context.h"
#include "schematic/model/nets/connectivity.h"
#include "schematic/model/records/sheet.h"

namespace vorna {

/// Reads a sheet, resolves its symbols (in `directory` first) and names its nets. Malformed lines
/// are dropped with a warning. Nothing is returned when the user aborts.
std::optional<Sheet> ReadSchematicText(std::string_view text,
                                       const std::filesystem::path& directory,
                                       const ModelContext& context,
                                       JumperMerging jumpers = JumperMerging::All);

/// "In", "Out" or "BiDir"; empty for a flag that is no port.
std::string_view PortKindName(PortKind kind);

/// Whether the description in a demo circuit's header is written with "(mod.)" before it.
enum class Descriptions { Keep, MarkModified };

/// Of each instance only what differs from its symbol is written; one without a symbol is left out.
std::string WriteSchematicText(const Sheet& sheet, const ModelContext& context,
                               Descriptions descriptions = Descriptions::Keep);

}  // namespace vorna
