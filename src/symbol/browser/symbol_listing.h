/// What the symbol browser lists of one top directory, and the search behind its name field.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/model_context.h"

namespace vorna {

inline constexpr std::string_view kParentDirectoryRow = "[..]";

bool IsSymbolFileName(const std::filesystem::path& file);

/// The extra directory, those of the project, and last the library.
std::vector<std::filesystem::path> SymbolTopDirectories(const std::filesystem::path& extraDirectory,
                                                        const ModelContext& model);

/// Paths are relative to the top directory: a symbol is `sub\name` and a directory `[sub\dir]`.
/// A subdirectory is empty or ends in a backslash.
class SymbolListing {
public:
    struct Match {
        std::string entry;
        std::optional<std::string> partNumber = {};  ///< What the typed text was taken to mean.
    };

    explicit SymbolListing(std::vector<std::string> entries = {}) : entries_(std::move(entries)) {}
    /// The symbols that lie directly in a directory.
    static SymbolListing Flat(const std::filesystem::path& directory);

    bool Contains(std::string_view entry) const;

    /// What lies directly in the subdirectory, as `name` and `[dir]`, after the row that leads up.
    std::vector<std::string> Rows(std::string_view subdirectory) const;

    /// The symbol, in any subdirectory, that has this name or else begins with it. Failing that,
    /// the text is tried as a part number with each of the maker's prefixes.
    std::optional<Match> Find(std::string_view typed) const;

private:
    std::vector<std::string> entries_;
};

/// The name between the brackets of a directory's row or entry; nothing for a symbol.
std::optional<std::string_view> DirectoryName(std::string_view row);
/// The subdirectory in which an entry lies.
std::string_view SubdirectoryOf(std::string_view entry);

}  // namespace vorna
