/// Everything in which the four kinds of part differ, as tables that the common code walks.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "text_and_parts/library/library_file_type.h"
#include "text_and_parts/library/parts/part_record.h"

namespace vorna {

/// One field of a tab-separated row.
struct PartRowField {
    PartField field;
    double scale = 1;  ///< From the record's unit to the row's: 1e6 for microfarads.
};

/// A figure of merit on which a search can set a limit.
struct PartRating {
    enum class Better { Higher, Lower };

    PartField field;
    Better better;
    bool breaksTies = true;  ///< Among parts of one value, the worse is listed first.
};

struct PartDescription {
    LibraryFileType file;
    std::string_view recordClass;  ///< The name that an archive gives its records.
    std::span<const PartField> archiveFields;
    std::span<const PartRowField> rowFields;
    std::span<const PartField> sortKeys;
    std::span<const PartRating> ratings;
    bool textsIgnoreCase = false;       ///< In sorting, and so in finding duplicates.
    bool unifiesManufacturer = false;   ///< Reading gives one maker's two names a single spelling.
    bool mergeReplacesUnnamed = false;  ///< An incoming part replaces a nameless one like it.
};

const PartDescription& DescribeParts(PartKind kind);

/// The kind of library that the file's extension stands for.
std::optional<PartKind> PartKindOfPath(const std::filesystem::path& path);

}  // namespace vorna
