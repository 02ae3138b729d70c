/// The compact binary format of symbols (.sym): a header with five chains of records.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "schematic/model/model_context.h"
#include "schematic/model/records/symbol_def.h"

namespace vorna {

/// Nothing when the bytes are too short or carry no known byte-order mark. Chains that run out of
/// the file or back onto themselves end there.
std::optional<SymbolDef> ReadBinarySymbol(std::string_view bytes, const std::filesystem::path& path,
                                          const ModelContext& context);

/// Line styles, directive marks and attributes from id 212 on are not part of the format. Nothing
/// when the symbol does not fit it: a coordinate beyond 16 bits, a text of more than 255
/// characters, a pin label offset outside 0 to 255, or a file of more than 65535 bytes, which its
/// links cannot reach.
std::optional<std::string> WriteBinarySymbol(const SymbolDef& symbol);

}  // namespace vorna
