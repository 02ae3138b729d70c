/*
 * Works out the top directories on offer, and answers from one flat vector of entries which rows a
 * subdirectory shows and which symbol a typed text means. No tree is kept: brackets mark a
 * directory, and the path in front of the bare name tells where an entry lies. Rows and Find
 * therefore scan the entries from the front, whose order settles both the order of the rows and
 * which of several equally good matches wins.
 */
#include "symbol/browser/symbol_listing.h"

#include "base/path.h"
#include "base/text.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/library/project_environment.h"
#include "schematic/model/library/symbol_table.h"

namespace vorna {
namespace {

constexpr std::size_t kPartNumberDigits = 4;

/// The maker's part numbers that a text such as "1234" or "qjx1234a" may stand for.
std::vector<std::string> PartNumberCandidates(std::string_view text) {
    if (HasPrefixNoCase("QJ", text)) {
        const bool hasThirdLetter = HasPrefixNoCase("QJX", text) || HasPrefixNoCase("QJV", text);
        // Takes at most four characters after the prefix, so qjx1234a gives 1234. Without a prefix
        // nothing is cut off, and 12345 is turned down below.
        text = text.substr(hasThirdLetter ? 3 : 2, kPartNumberDigits);
    }
    if (text.size() != kPartNumberDigits || !std::ranges::all_of(text, IsDigit)) return {};
    const std::string digits(text);
    return {"QJ" + digits, "QJX" + digits, "QJV" + digits};
}

using NameTest = bool (*)(std::string_view wanted, std::string_view name);

bool HasPrefix(std::string_view prefix, std::string_view name) {
    return name.starts_with(prefix);
}

bool SymbolPasses(std::string_view entry, NameTest test, std::string_view wanted) {
    return !DirectoryName(entry) && test(wanted, BareName(entry));
}

}  // namespace

bool IsSymbolFileName(const fs::path& file) {
    return HasExtension(file, ".asy") || HasExtension(file, ".sym");
}

std::vector<fs::path> SymbolTopDirectories(const fs::path& extraDirectory,
                                           const ModelContext& model) {
    std::vector<fs::path> directories;
    const auto add = [&](const fs::path& directory) {
        // Of two neighbours that are the same directory the later one stays, so the library keeps
        // the last place, by which the browser knows it.
        if (!directories.empty() && IsSameFile(directories.back(), directory))
            directories.pop_back();
        // A path that ends in a separator has no file name; its parent path is the same directory
        // without the separator.
        directories.push_back(directory.has_filename() ? directory : directory.parent_path());
    };
    if (!extraDirectory.empty()) add(extraDirectory);
    for (const auto* list : {&model.project.projectLibraryDirs, &model.project.symbolLibraryDirs}) {
        for (const fs::path& directory : *list) {
            if (DirectoryExists(directory)) add(directory);
        }
    }
    add(model.symbols.LibraryDirectory());
    return directories;
}

SymbolListing SymbolListing::Flat(const fs::path& directory) {
    SymbolListing listing;
    for (const fs::path& file : ListDirectory(directory)) {
        if (!IsSymbolFileName(file) || DirectoryExists(file)) continue;
        const std::string name = SymbolNameFromPath(file);
        // Files that yield the same name make one entry.
        if (!listing.Contains(name)) listing.entries_.push_back(name);
    }
    return listing;
}

bool SymbolListing::Contains(std::string_view entry) const {
    return std::ranges::find(entries_, entry) != entries_.end();
}

std::vector<std::string> SymbolListing::Rows(std::string_view subdirectory) const {
    std::vector<std::string> rows;
    if (!subdirectory.empty()) rows.emplace_back(kParentDirectoryRow);
    for (const std::string& entry : entries_) {
        const std::optional<std::string_view> directory = DirectoryName(entry);
        const std::string_view path = directory.value_or(entry);
        // `[a\b]` has the path `a\b`, so it is shown only in `a\`, as the row `[b]`.
        if (SubdirectoryOf(path) != subdirectory) continue;
        const std::string name(BareName(path));
        rows.push_back(directory ? '[' + name + ']' : name);
    }
    return rows;
}

std::optional<SymbolListing::Match> SymbolListing::Find(std::string_view typed) const {
    if (typed.empty()) return std::nullopt;
    // The test is the outer loop, so a full match anywhere beats a mere beginning further up: with
    // res2 listed before res, typing res finds res.
    for (const NameTest test : {EqualsNoCase, HasPrefixNoCase}) {
        for (const std::string& entry : entries_) {
            if (SymbolPasses(entry, test, typed)) return Match{entry};
        }
    }
    const std::vector<std::string> candidates = PartNumberCandidates(typed);
    // The second test heeds case here and lets more text follow the number: QJ1234 finds QJ1234A.
    for (const NameTest test : {EqualsNoCase, HasPrefix}) {
        for (const std::string& entry : entries_) {
            for (const std::string& candidate : candidates) {
                if (SymbolPasses(entry, test, candidate)) return Match{entry, candidate};
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> DirectoryName(std::string_view row) {
    if (!row.starts_with('[') || !row.ends_with(']')) return std::nullopt;
    return row.substr(1, row.size() - 2);
}

std::string_view SubdirectoryOf(std::string_view entry) {
    return entry.substr(0, entry.size() - BareName(entry).size());
}

}  // namespace vorna
