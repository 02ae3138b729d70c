/// Where the libraries, examples and helper programs of an installation lie.
#pragma once

#include <filesystem>

namespace vorna {

/// The stock part libraries; they need not exist.
struct StandardLibraryPaths {
    std::filesystem::path bipolar;
    std::filesystem::path diode;
    std::filesystem::path jfet;
    std::filesystem::path mosfet;
    std::filesystem::path capacitor;
    std::filesystem::path inductor;
    std::filesystem::path ferriteBead;
    std::filesystem::path resistor;
};

struct InstallationPaths {
    std::filesystem::path directory;
    std::filesystem::path componentDirectory;
    std::filesystem::path subcircuitDirectory;
    std::filesystem::path symbolDirectory;
    StandardLibraryPaths standard;

    /// The paths of the installation in `directory`. Each library directory is the first that
    /// exists of "lib/NAME", "NAME", "lib" and the installation directory itself.
    static InstallationPaths At(const std::filesystem::path& directory);

    /// The installation that holds the running executable.
    static InstallationPaths OfThisProgram();

    std::filesystem::path Executable() const { return directory / "vorna"; }
    std::filesystem::path PlotDefinitions() const { return directory / "plot.defs"; }
};

}  // namespace vorna
