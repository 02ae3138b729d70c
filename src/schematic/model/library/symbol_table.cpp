/*
 * Keeps loaded symbols in a deque with a map from canonical path to entry, so different spellings
 * of a path reach the same definition. Separately it scans the library directory once and keeps
 * that listing until it is forgotten; the browser list is built from it at each call.
 */
#include "schematic/model/library/symbol_table.h"

#include <set>

#include "base/path.h"
#include "base/text.h"

namespace vorna {
namespace {

constexpr std::string_view kSymbolExtension = ".asy";

/// `visited` keeps a link to an enclosing directory from being followed for ever.
void ScanSymbolDirectory(const fs::path& directory, const std::string& prefix,
                         std::set<fs::path>& visited, std::vector<std::string>& listing) {
    if (!visited.insert(CanonicalPath(directory)).second) return;
    for (const fs::path& entry : ListDirectory(directory)) {
        const std::string name = entry.filename();
        if (!DirectoryExists(entry)) {
            if (HasExtension(entry, kSymbolExtension)) listing.push_back(prefix + name);
        } else if (!name.starts_with('.')) {
            // A folder is listed before its contents; one whose name begins with a dot is skipped
            // with all below it.
            listing.push_back(prefix + name);
            ScanSymbolDirectory(entry, prefix + name + '\\', visited, listing);
        }
    }
}

}  // namespace

SymbolTable::SymbolTable(fs::path libraryDirectory)
    : libraryDirectory_(std::move(libraryDirectory)) {}

bool SymbolTable::IsUnderLibrary(const fs::path& file) const {
    return !file.empty() && IsInside(file, libraryDirectory_);
}

SymbolDef* SymbolTable::Find(const fs::path& file) {
    const auto entry = byCanonicalPath_.find(CanonicalPath(file));
    return entry == byCanonicalPath_.end() ? nullptr : entry->second;
}

SymbolDef& SymbolTable::Store(SymbolDef symbol) {
    SymbolDef*& entry = byCanonicalPath_[CanonicalPath(symbol.path)];
    // A new key starts with a null pointer. A deque doesn't move its elements when it grows at the
    // end, and a known path is assigned in place, so addresses handed out stay good.
    if (!entry) entry = &entries_.emplace_back();
    return *entry = std::move(symbol);
}

const std::vector<std::string>& SymbolTable::ListSymbolDirectoryFiles() {
    if (!listing_) {
        std::set<fs::path> visited;
        ScanSymbolDirectory(libraryDirectory_, "", visited, listing_.emplace());
    }
    return *listing_;
}

std::vector<std::string> SymbolTable::ListSymbolBrowserEntries() {
    std::vector<std::string> folders;
    std::vector<std::string> symbols;
    for (const std::string& entry : ListSymbolDirectoryFiles()) {
        if (HasSuffixNoCase(kSymbolExtension, entry)) {
            symbols.push_back(entry.substr(0, entry.size() - kSymbolExtension.size()));
        } else {
            folders.push_back('[' + entry + ']');
        }
    }
    // Folders and symbols are sorted apart, so that folders stay in front.
    std::ranges::sort(folders, LessNoCase());
    std::ranges::sort(symbols, LessNoCase());
    folders.insert(folders.end(), symbols.begin(), symbols.end());
    return folders;
}

}  // namespace vorna
