/*
 * Gives the fuzz targets one scratch directory per process and, inside it, an installation and a
 * design directory that can be put back to their first state between inputs.
 */
#include "tests/fuzz/fuzz_support.h"

#include "base/file.h"

namespace vorna::fuzz {
namespace fs = std::filesystem;

const fs::path& Scratch() {
    static const TemporaryDirectory directory;
    return directory.Path();
}

fs::path WriteInput(const fs::path& name, std::string_view bytes) {
    const fs::path path = Scratch() / name;
    fs::create_directories(path.parent_path());
    SaveFile(path, bytes);
    return path;
}

SchematicWorld::SchematicWorld()
    : design_(Scratch() / "design"), paths_(InstallationPaths::At(Scratch() / "installation")) {
    for (const fs::path& folder :
         {paths_.symbolDirectory, paths_.componentDirectory, paths_.subcircuitDirectory}) {
        fs::create_directories(folder);
    }
    fs::copy(fs::path(VORNA_SOURCE_DIR) / "lib/sym", paths_.symbolDirectory,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Reset();
}

void SchematicWorld::Reset() {
    fs::remove_all(design_);
    fs::create_directories(design_);
    fs::remove_all(paths_.symbolDirectory / "XlatedSymbols");
    // The context was built from the symbol table, so it goes before the table is replaced and is
    // built anew afterwards. A reference got from Context() before a Reset must not be used after
    // it.
    context_.reset();
    symbols_ = std::make_unique<SymbolTable>(paths_.symbolDirectory);
    context_ =
        std::make_unique<ModelContext>(ModelContext{settings_, paths_, project_, *symbols_, host_});
}

}  // namespace vorna::fuzz
