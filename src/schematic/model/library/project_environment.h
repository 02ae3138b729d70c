/// What the project file of a project mode provides, with the older editor's installation. Outside
/// those modes only the converter of binary schematics may be known.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorna {

struct NetFlag;

struct GlobalNet {
    char kind = ' ';  ///< A letter from a to r chooses the glyph of its flags; a blank has none.
    std::string name;
};

struct GlobalConstant {
    int number = 0;
    std::string name;
    std::string text;
};

/// Which names besides "0" mean ground. Only Dorvane's project option XGNDXto0 changes it.
enum class GroundNames { Gnd, ContainingGnd, OnlyZero };

struct ProjectEnvironment {
    GroundNames groundNames = GroundNames::Gnd;

    std::vector<GlobalNet> globalNets;
    std::vector<GlobalConstant> globalConstants;
    std::vector<std::filesystem::path> projectLibraryDirs;
    std::vector<std::filesystem::path> symbolLibraryDirs;
    std::vector<std::filesystem::path> modelLibraryDirs;

    std::filesystem::path drxRoot;
    std::filesystem::path drxTempDirectory;
    std::filesystem::path morloutTool;  ///< The converter of binary schematics, if installed.

    std::optional<std::string_view> GlobalConstantById(int number) const;
    std::optional<std::string_view> GlobalConstantByName(std::string_view name) const;

    /// The kind of a global net (a blank for names beginning "$G_"); 0 for any other net.
    char GlobalNetKind(std::string_view netName) const;
    /// The kind of the flag's global net when that glyph suits the flag's direction, else 0.
    char FlagGlyphLetter(const NetFlag& flag) const;
    /// The operands of the netlist's ".global" line.
    std::string FormatGlobalNetList() const;
};

}  // namespace vorna
