#include "settings/installation_paths.h"

#include <string_view>

#include "base/path.h"

namespace vorna {
namespace {

fs::path LibraryDirectory(const fs::path& installation, std::string_view name) {
    for (const fs::path& candidate :
         {installation / "lib" / name, installation / name, installation / "lib"}) {
        if (DirectoryExists(candidate)) return candidate;
    }
    return installation;
}

}  // namespace

InstallationPaths InstallationPaths::At(const fs::path& directory) {
    const fs::path stock = directory / "lib" / "cmp";
    return {
        .directory = directory,
        .componentDirectory = LibraryDirectory(directory, "cmp"),
        .subcircuitDirectory = LibraryDirectory(directory, "sub"),
        .symbolDirectory = LibraryDirectory(directory, "sym"),
        .standard = {.bipolar = stock / "standard.bjt",
                     .diode = stock / "standard.dio",
                     .jfet = stock / "standard.jft",
                     .mosfet = stock / "standard.mos",
                     .capacitor = stock / "standard.cap",
                     .inductor = stock / "standard.ind",
                     .ferriteBead = stock / "standard.bead",
                     .resistor = stock / "standard.res"},
    };
}

InstallationPaths InstallationPaths::OfThisProgram() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return At(error ? fs::current_path(error) : executable.parent_path());
}

}  // namespace vorna
