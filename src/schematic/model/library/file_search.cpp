/*
 * Resolves the names found in design files to files on disk, and turns paths back into names.
 * Symbols and block schematics exist in a text and a binary form, so their extension is removed
 * first and both forms are tried in each directory; subcircuit files are looked up under their
 * full name. The order of the directories decides, since each search stops at the first that has a
 * match. Symbols alone fall back on the symbol library, so a copy beside the schematic or in the
 * project takes precedence. Searches that find nothing return an empty optional.
 */
#include "schematic/model/library/file_search.h"

#include "base/encoding.h"
#include "base/file.h"
#include "base/library_cipher.h"
#include "base/line_reader.h"
#include "base/path.h"
#include "base/text.h"
#include "schematic/model/library/project_environment.h"
#include "schematic/model/library/symbol_table.h"
#include "settings/installation_paths.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

using Directories = std::vector<fs::path>;

/// The two forms in which a design file may exist.
struct Extensions {
    std::string_view text;
    std::string_view binary;
};

constexpr Extensions kSymbolExtensions = {".asy", ".sym"};
constexpr Extensions kSchematicExtensions = {".asc", ".sch"};

std::string_view WithoutExtension(std::string_view name, Extensions extensions) {
    // Removes at most one extension, in any letter case: "R.ASY" becomes "R". The affix is the
    // first argument of the helper, the text the second. The result is a view into `name`.
    for (const std::string_view extension : {extensions.text, extensions.binary}) {
        if (HasSuffixNoCase(extension, name)) return name.substr(0, name.size() - extension.size());
    }
    return name;
}

/// The directory, if there is one, then the project's schematic directories, then `last`.
Directories SearchPath(const fs::path& directory, const ProjectEnvironment& project,
                       const Directories& last) {
    Directories path = project.projectLibraryDirs;
    // Goes in front, so that files beside the referring design win over the project's.
    if (!directory.empty()) path.insert(path.begin(), directory);
    path.insert(path.end(), last.begin(), last.end());
    return path;
}

std::optional<fs::path> FindInDirectories(std::string_view fileName,
                                          const Directories& directories) {
    for (const fs::path& directory : directories) {
        // An empty entry names no place to look. `FindSubcircuitFile` passes its directory on
        // untested and relies on this.
        if (directory.empty()) continue;
        if (auto file = FindFile(JoinPath(directory, fileName))) return file;
    }
    return std::nullopt;
}

std::optional<fs::path> FindEitherForm(const fs::path& directory, std::string_view base,
                                       Extensions extensions) {
    const std::optional<fs::path> text = FindFile(JoinPath(directory, base, extensions.text));
    const std::optional<fs::path> binary = FindFile(JoinPath(directory, base, extensions.binary));
    // Age matters only within one directory: a newer file in a later directory is not considered.
    // On equal times the binary form is taken.
    if (text && binary) return NewerFile(*text, *binary);
    return text ? text : binary;
}

/// The name that is looked for in directories: an absolute one that does not exist loses its own.
std::string_view RelativeName(std::string_view base) {
    // A relative name keeps its subdirectories, so "sub/x" is sought as "sub/x" under each
    // directory.
    return IsAbsolutePath(base) ? BareName(base) : base;
}

std::optional<fs::path> FindDesignFile(std::string_view base, Extensions extensions,
                                       const Directories& directories) {
    // An absolute path is tried as it stands before its bare name is sought in the directories, so
    // designs moved from elsewhere still resolve.
    if (IsAbsolutePath(base)) {
        if (auto file = FindEitherForm({}, base, extensions)) return file;
    }
    for (const fs::path& directory : directories) {
        if (auto file = FindEitherForm(directory, RelativeName(base), extensions)) return file;
    }
    return std::nullopt;
}

std::optional<fs::path> FindInSymbolLibrary(std::string_view base, SymbolTable& symbols) {
    const fs::path& library = symbols.LibraryDirectory();
    // The path as given comes first, because the scan below ignores subdirectories and could pick
    // a symbol of the same name from another one. Only the text form is sought in the library.
    if (auto file = FindFile(JoinPath(library, base, kSymbolExtensions.text))) return file;

    const std::string fileName = MixedTextToUtf8(BareName(base)).append(kSymbolExtensions.text);
    for (const std::string& entry : symbols.ListSymbolDirectoryFiles()) {
        if (!EqualsNoCase(BareName(entry), fileName)) continue;
        // A listed entry must still be found on disk; otherwise the scan goes on to the next
        // match.
        if (auto file = FindFile(JoinPath(library, entry))) return file;
    }
    return std::nullopt;
}

std::vector<std::string> TopLevelSubcircuits(std::string_view netlist) {
    constexpr std::string_view kOpen = ".subckt";
    std::vector<std::string> names;
    int depth = 0;
    LineReader reader(netlist);
    while (const std::optional<std::string> line = reader.ReadLogicalLine()) {
        // The test for `depth > 0` makes a stray ".ends" harmless. A definition without its
        // ".ends" leaves the depth raised, and later ones then count as nested.
        if (HasPrefixNoCase(".ends", *line) && depth > 0) --depth;
        // The depth rises only on a ".subckt" line, as the first operand skips the others. For A
        // containing B, both closed, followed by C, the depths at the openings are 1, 2 and 1, so
        // A and C are listed.
        if (!HasPrefixNoCase(kOpen, *line) || ++depth > 1) continue;
        std::string_view rest = std::string_view(*line).substr(kOpen.size());
        // A definition without a name is not listed but still counts towards the depth. The name
        // is copied because `line` lasts for one pass only.
        if (const std::string_view name = NextWord(rest); !name.empty()) names.emplace_back(name);
    }
    return names;
}

}  // namespace

std::optional<fs::path> FindSymbolFile(std::string_view name, const fs::path& directory,
                                       const ModelContext& context) {
    const ProjectEnvironment& project = context.project;
    // Removing the extension lets a reference to "x.sym" find "x.asy", and the reverse.
    const std::string_view base = WithoutExtension(name, kSymbolExtensions);
    const Directories directories = SearchPath(directory, project, project.symbolLibraryDirs);
    if (auto file = FindDesignFile(base, kSymbolExtensions, directories)) return file;
    return FindInSymbolLibrary(RelativeName(base), context.symbols);
}

std::optional<fs::path> FindBlockSchematic(std::string_view name, const fs::path& directory,
                                           const ModelContext& context) {
    const ProjectEnvironment& project = context.project;
    return FindDesignFile(WithoutExtension(name, kSchematicExtensions), kSchematicExtensions,
                          SearchPath(directory, project, project.modelLibraryDirs));
}

std::optional<fs::path> FindProjectSubcircuitFile(std::string_view fileName,
                                                  const fs::path& directory,
                                                  const ModelContext& context) {
    const ProjectEnvironment& project = context.project;
    return FindInDirectories(fileName, SearchPath(directory, project, project.modelLibraryDirs));
}

std::optional<fs::path> FindSubcircuitFile(std::string_view fileName, const fs::path& directory,
                                           const ModelContext& context) {
    // An absolute name is looked up only there, with no fallback on its bare name as in
    // `FindDesignFile`.
    if (IsAbsolutePath(fileName)) return FindFile(PathFromText(fileName));
    const InstallationPaths& paths = context.paths;
    return FindInDirectories(fileName,
                             {paths.componentDirectory, paths.subcircuitDirectory, directory});
}

std::optional<fs::path> NewerFile(const fs::path& a, const fs::path& b) {
    std::error_code aError;
    std::error_code bError;
    // The overload with an error code does not throw, so a missing file just counts as an error
    // below.
    const fs::file_time_type aTime = fs::last_write_time(a, aError);
    const fs::file_time_type bTime = fs::last_write_time(b, bError);
    if (aError && bError) return std::nullopt;
    // `a` wins if only `b` failed, or if both were read and `a` is strictly later; in the
    // remaining cases `b` does.
    return bError || (!aError && aTime > bTime) ? a : b;
}

std::vector<std::string> ListSubcktNames(const fs::path& file, const ModelContext& context) {
    try {
        // A file that cannot be read gives the same empty list as one without definitions.
        // Exceptions other than `FileError` pass through.
        return TopLevelSubcircuits(ReadLibraryText(file, context.settings.libraryCipherKey).text);
    } catch (const FileError&) {
        return {};
    }
}

std::string_view BareName(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\");
    // Either separator counts, so "a/b\c" gives "c". The result is a view into the argument, which
    // must outlive it.
    return separator == kNotFound ? name : name.substr(separator + 1);
}

std::string SymbolNameFromPath(const fs::path& path) {
    return std::string(WithoutExtension(BareName(path.native()), kSymbolExtensions));
}

std::string SchematicNameFromPath(const fs::path& path) {
    return std::string(WithoutExtension(BareName(path.native()), kSchematicExtensions));
}

std::string FoldedSymbolName(const SymbolDef& symbol) {
    return ToLower(SymbolNameFromPath(symbol.path));
}

bool IsLibrarySymbolName(std::string_view name, const SymbolTable& symbols) {
    // The extension is appended here, so `name` must come without it.
    return FindFile(JoinPath(symbols.LibraryDirectory(), name, kSymbolExtensions.text)).has_value();
}

std::string SymbolNameForFile(std::string_view name, const SymbolTable& symbols) {
    const std::string spelled = ReplaceAll(name, "/", "\\");
    // Joining an empty name adds a closing separator, so that a library "/lib/sym" does not match
    // "/lib/sym2/x". The path "/lib/sym/Misc/x" matches and is stored as "Misc\x".
    const std::string library = ReplaceAll((symbols.LibraryDirectory() / "").native(), "/", "\\");
    if (HasPrefixNoCase(library, spelled)) return spelled.substr(library.size());
    // Reached by names outside the library path and by relative ones: "Misc/x" keeps its directory
    // if the library has that symbol, and otherwise becomes "x".
    return IsLibrarySymbolName(name, symbols) ? spelled : std::string(BareName(name));
}

}  // namespace vorna
