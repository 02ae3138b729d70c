/// What the stock libraries need from the windows above them.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "text_and_parts/library/library_file_type.h"
#include "text_and_parts/library/models/stock_model.h"
#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

class StockLibraryHost {
public:
    virtual ~StockLibraryHost() = default;

    /// Asks for an existing library file; nothing when the user cancels.
    virtual std::optional<std::filesystem::path> ChooseLibraryFile(const LibraryFileType& type) = 0;

    /// Saves the open model libraries of the kind that are modified and have a path. Returns
    /// whether any library of the kind is open.
    virtual bool SaveOpenModelLibraries(StockModelKind kind) = 0;

    /// The records of the last open part library of the kind that has any.
    virtual std::vector<PartRecord> OpenPartRecords(PartKind kind) = 0;
};

}  // namespace vorna
