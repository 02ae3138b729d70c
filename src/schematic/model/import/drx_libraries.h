/// The older editor's symbol libraries (.slb, .plb): where they are, which of them holds a
/// symbol, and translating that symbol into a file of our own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schematic/model/model_context.h"

namespace vorna {

/// What one import knows of the libraries.
struct DrxLibraries {
    std::vector<std::string> names;  ///< Searched in this order: the schematic's, then the ini's.
    std::string libraryPath;         ///< The ini's LIBPATH: directories between ';' or '"'.
    std::filesystem::path schematicDirectory;  ///< Searched first.
    std::filesystem::path translatedDirectory;
};

/// "lib/sym/XlatedSymbols" of the installation, or the same under the user's data directory when
/// the installation cannot be written. It is created if need be.
std::filesystem::path TranslatedSymbolsDirectory(const ModelContext& context);

/// The name of the file that holds a translated symbol, without extension; nothing for a name
/// that is not a single file name once '/' has become '_'.
std::optional<std::string> DrxSymbolFileName(std::string_view name);

/// The older editor's ini file: as the settings file names it, then in $WINDIR, then as the user
/// chooses.
std::optional<std::filesystem::path> FindDrxIni(const ModelContext& context);

/// Adds the libraries and the library path that the text of an ini file gives.
void ReadDrxIniText(DrxLibraries& libraries, std::string_view iniText);

/// Adds those of the ini file, if there is one; tells the user when there are no libraries.
void ReadDrxLibraryIni(DrxLibraries& libraries, const ModelContext& context);

/// The first library that indexes the symbol, else the library "marker" if it does.
std::optional<std::filesystem::path> FindDrxSymbolLibrary(const DrxLibraries& libraries,
                                                          std::string_view symbol);

/// Translates the symbol of the library into the .asy file `output`.
void TranslateDrxLibrarySymbol(std::string_view symbol, const std::filesystem::path& library,
                               const std::filesystem::path& output, ModelHost& host);

/// Finds the symbol's library and translates it, or tells the user that there is none.
void TranslateMissingDrxSymbol(const DrxLibraries& libraries, std::string_view symbol,
                               const std::filesystem::path& output, ModelHost& host);

}  // namespace vorna
