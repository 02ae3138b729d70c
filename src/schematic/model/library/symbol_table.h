/// The symbol definitions loaded so far, which all sheets share, and the listing of the symbol
/// library directory.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "schematic/model/records/symbol_def.h"

namespace vorna {

/// Entries are never removed or moved, so instances may point at them while the table lives.
class SymbolTable {
public:
    explicit SymbolTable(std::filesystem::path libraryDirectory);
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    const std::filesystem::path& LibraryDirectory() const { return libraryDirectory_; }
    bool IsUnderLibrary(const std::filesystem::path& file) const;

    /// The entry loaded from that file, or null.
    SymbolDef* Find(const std::filesystem::path& file);
    /// Stores the definition under its path, in place of an earlier one from the same file.
    SymbolDef& Store(SymbolDef symbol);
    const std::deque<SymbolDef>& Entries() const { return entries_; }

    /// Every folder ("sub") and text symbol ("sub\name.asy") of the library, listed on first use.
    const std::vector<std::string>& ListSymbolDirectoryFiles();
    /// The same for people: the folders in brackets, then the symbols without extension.
    std::vector<std::string> ListSymbolBrowserEntries();
    void ForgetDirectoryListing() { listing_.reset(); }

private:
    std::filesystem::path libraryDirectory_;
    std::deque<SymbolDef> entries_;
    std::map<std::filesystem::path, SymbolDef*> byCanonicalPath_;
    std::optional<std::vector<std::string>> listing_;
};

}  // namespace vorna
