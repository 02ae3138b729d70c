/*
 * Finds the library file that defines a symbol and writes the symbol out as an .asy file. The
 * state is one DrxLibraries: ReadDrxLibraryIni appends the ini's library names to those already
 * there and sets the search path, and the lookups then only read it. A lookup turns a library name
 * into a file, scans that file's index for the symbol, and goes on to the next name when either
 * step fails. Files that cannot be read count as absent.
 */
#include "schematic/model/import/drx_libraries.h"

#include <unistd.h>

#include <cstdlib>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "schematic/model/files/symbol_text.h"
#include "schematic/model/import/drx_symbol.h"
#include "schematic/model/model_host.h"
#include "settings/installation_paths.h"
#include "settings/profile_settings.h"

namespace vorna {
namespace {

/// Where the older editor's installation keeps its ini file, and what that file calls things.
struct DrxIniNames {
    std::string_view settingsSection;  ///< The section of our settings file that names it,
    std::string_view settingsKey;      ///< and the key.
    std::string_view candidates[3];    ///< Looked for in $WINDIR.
    std::string_view dialogTitle;
    std::string_view pathSections[2];  ///< The sections whose LIBPATH lists directories.
};

// The order of the candidates matters: the first that exists in $WINDIR is taken, and the first
// name is also what the file dialog proposes.
constexpr DrxIniNames kDrxIni = {
    .settingsSection = R"(Software\Drx\Setup)",
    .settingsKey = "IniFile",
    .candidates = {"drx.ini", "drxwin.ini", "drxsch.ini"},
    .dialogTitle = "Where is the Drx ini file?",
    .pathSections = {"[DRX]", "[PATHS]"},
};

constexpr std::string_view kLibraryExtensions[] = {".slb", ".plb"};
constexpr std::string_view kFallbackLibrary = "marker";
constexpr std::string_view kTranslatedFolder = "XlatedSymbols";

// Creates the directory as a side effect. The error code is not looked at, because the two tests
// that follow give the answer whether it was created, was there before or could not be made.
bool IsWritableDirectory(const fs::path& directory) {
    std::error_code error;
    fs::create_directories(directory, error);
    return DirectoryExists(directory) && ::access(directory.c_str(), W_OK) == 0;
}

std::string_view TrimAny(std::string_view text, std::string_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    // Without this return, text made up wholly of `characters` would reach substr with npos and
    // throw.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string_view AfterEquals(std::string_view line) {
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
}

/// "LIB1 = "name[comment]"" gives name.
std::string_view LibraryNameOfEntry(std::string_view line) {
    std::string_view value = AfterEquals(line);
    // When nothing but blanks, quotes and '=' follows, the search gives npos, and min turns that
    // into the whole length so that remove_prefix stays in range. For `LIB1 = "analog[std]"` this
    // leaves `analog[std]"`, and the cut at '[' gives `analog`. Without a '[', the closing quote
    // is trimmed instead.
    value.remove_prefix(std::min(value.find_first_not_of(" \t\"="), value.size()));
    return TrimAny(value.substr(0, value.find('[')), " \t\r\n\"");
}

std::optional<fs::path> FirstExisting(const fs::path& directory, std::string_view name) {
    // A .slb file wins over a .plb file of the same name in the same directory.
    for (const std::string_view extension : kLibraryExtensions) {
        if (auto file = FindFile(JoinPath(directory, name, extension))) return file;
    }
    return std::nullopt;
}

std::optional<fs::path> LocateDrxLibraryFile(const DrxLibraries& libraries, std::string_view name) {
    // An absolute name is tried where it points and nowhere else; the schematic's directory and
    // the library path serve relative names.
    if (IsAbsolutePath(name)) return FirstExisting({}, name);
    if (!libraries.schematicDirectory.empty()) {
        if (auto file = FirstExisting(libraries.schematicDirectory, name)) return file;
    }
    for (const std::string_view entry : Split(libraries.libraryPath, ';')) {
        // Splitting at the quotes as well removes them from quoted directories. The blank pieces
        // this leaves are skipped below.
        for (const std::string_view piece : Split(entry, '"')) {
            const std::string_view directory = TrimAny(piece, " \t");
            if (directory.empty()) continue;
            if (auto file = FirstExisting(PathFromText(directory), name)) return file;
        }
    }
    return std::nullopt;
}

/// Whether the "@index" section of the library lists the symbol.
bool DrxLibraryHasSymbol(std::string_view library, std::string_view symbol) {
    bool inIndex = false;
    while (!library.empty()) {
        const std::string_view line = NextLine(library);
        if (line.starts_with('@')) {
            // The next '@' line ends the index, so the symbol definitions in the rest of the
            // library are not scanned.
            if (inIndex) return false;
            inIndex = HasPrefixNoCase("@index", line);
            continue;
        }
        if (!inIndex || !HasPrefixNoCase("symloc ", line)) continue;
        const std::string_view name = line.substr(7);
        if (!HasPrefixNoCase(symbol, name)) continue;
        const std::string_view after = name.substr(symbol.size());
        // The prefix match alone would find "RES" when asked for "R". The name must therefore end
        // here, or go on with a blank or ':'.
        if (after.empty() || IsBlank(after.front()) || after.front() == ':') return true;
    }
    return false;
}

std::optional<fs::path> LibraryIndexing(const DrxLibraries& libraries, std::string_view name,
                                        std::string_view symbol) {
    const std::optional<fs::path> file = LocateDrxLibraryFile(libraries, name);
    if (!file) return std::nullopt;
    try {
        // A library that exists but does not index the symbol gives nothing, just as a missing one
        // does, so the caller's search moves on.
        if (DrxLibraryHasSymbol(ReadFile(*file), symbol)) return file;
    } catch (const FileError&) {
        // A library that cannot be read is passed over.
    }
    return std::nullopt;
}

}  // namespace

fs::path TranslatedSymbolsDirectory(const ModelContext& context) {
    const fs::path installed = context.paths.symbolDirectory / kTranslatedFolder;
    if (IsWritableDirectory(installed)) return installed;
    const fs::path own = UserDataDirectory() / "vorna" / kTranslatedFolder;
    std::error_code error;
    // A failure here is not reported; the path is returned all the same, and the trouble shows
    // when a symbol is saved there.
    fs::create_directories(own, error);
    return own;
}

std::optional<std::string> DrxSymbolFileName(std::string_view name) {
    // "74/LS00" becomes "74_LS00". Two names that differ only in '/' against '_' therefore share
    // one file.
    std::string fileName = ReplaceAll(name, "/", "_");
    if (!IsPlainFileName(fileName)) return std::nullopt;
    return fileName;
}

std::optional<fs::path> FindDrxIni(const ModelContext& context) {
    const std::optional<std::string> named =
        context.settings.stored.Get(kDrxIni.settingsSection, kDrxIni.settingsKey);
    if (named && !named->empty()) {
        // A stored name whose file is gone does not end the search; $WINDIR and the user come
        // next.
        if (auto file = FindFile(PathFromText(*named))) return file;
    }
    const char* windows = std::getenv("WINDIR");
    if (windows && *windows) {
        for (const std::string_view candidate : kDrxIni.candidates) {
            if (auto file = FindFile(JoinPath(PathFromText(windows), candidate))) return file;
        }
    }
    const std::optional<fs::path> chosen =
        context.host.ChooseFileToOpen({.title = std::string(kDrxIni.dialogTitle),
                                       .filters = "Application initialization Files(*.ini)|*.ini|",
                                       .proposal = fs::path(kDrxIni.candidates[0]),
                                       .defaultExtension = ".ini"});
    // A chosen path that does not exist counts as no choice.
    if (chosen && FileExists(*chosen)) return chosen;
    return std::nullopt;
}

void ReadDrxIniText(DrxLibraries& libraries, std::string_view iniText) {
    // Lines before the first header, or under a header not known here, fall under Other and are
    // skipped.
    enum class Section { Other, Paths, PartLibraries } section = Section::Other;
    while (!iniText.empty()) {
        const std::string_view line = NextLine(iniText);
        if (line.starts_with('[')) {
            const bool isPaths = std::ranges::any_of(
                kDrxIni.pathSections, [&](auto name) { return HasPrefixNoCase(name, line); });
            section = isPaths                                ? Section::Paths
                      : HasPrefixNoCase("[PART LIBS]", line) ? Section::PartLibraries
                                                             : Section::Other;
        } else if (section == Section::Paths && HasPrefixNoCase("LIBPATH", line)) {
            // A later LIBPATH line replaces an earlier one, also across the two path sections,
            // whereas library names accumulate.
            libraries.libraryPath = TrimBlanks(AfterEquals(line));
        } else if (section == Section::PartLibraries && HasPrefixNoCase("LIB", line) &&
                   line.size() > 3 && IsDigit(line[3])) {
            // Only "LIB" followed by a digit gets here, so "LIB2=..." names a library and
            // "LIBPATH=..." does not. The length is tested before line[3] is read.
            const std::string_view name = LibraryNameOfEntry(line);
            if (!name.empty()) libraries.names.emplace_back(name);
        }
    }
}

void ReadDrxLibraryIni(DrxLibraries& libraries, const ModelContext& context) {
    if (const std::optional<fs::path> ini = FindDrxIni(context)) {
        try {
            ReadDrxIniText(libraries, ReadFile(*ini));
        } catch (const FileError&) {
            // As if there were none.
        }
    }
    // Names that the schematic itself supplied count too, so a missing ini file goes unmentioned
    // when there are some.
    if (libraries.names.empty())
        context.host.ShowMessage("No Library(.slb,.plb) Files were found.");
}

std::optional<fs::path> FindDrxSymbolLibrary(const DrxLibraries& libraries,
                                             std::string_view symbol) {
    for (const std::string& name : libraries.names) {
        if (auto file = LibraryIndexing(libraries, name, symbol)) return file;
    }
    // This is tried even when the list of names is empty.
    return LibraryIndexing(libraries, kFallbackLibrary, symbol);
}

void TranslateDrxLibrarySymbol(std::string_view symbol, const fs::path& library,
                               const fs::path& output, ModelHost& host) {
    std::string text;
    try {
        text = ReadFile(library);
    } catch (const FileError&) {
        return;
    }
    SymbolDef definition;
    // A library symbol becomes a Cell and has its origin moved, unlike the symbols embedded in a
    // schematic, which become Blocks and keep their origin.
    definition.type = SymbolType::Cell;
    definition.path = output;
    ConvertDrxSymbol(text, symbol, definition);
    MoveOriginToFirstPin(definition);
    ApplyDrxTemplatePinOrder(definition);
    try {
        SaveFile(output, WriteSymbolText(definition));
    } catch (const FileError&) {
        host.ShowMessage("Trouble creating file " + output.string());
    }
}

void TranslateMissingDrxSymbol(const DrxLibraries& libraries, std::string_view symbol,
                               const fs::path& output, ModelHost& host) {
    if (const std::optional<fs::path> library = FindDrxSymbolLibrary(libraries, symbol)) {
        TranslateDrxLibrarySymbol(symbol, *library, output, host);
    } else {
        host.ShowMessage("Counldn't find definition of symbol \"" + std::string(symbol) + "\"");
    }
}

}  // namespace vorna
