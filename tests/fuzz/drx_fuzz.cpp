// A schematic of the older editor, imported with its symbols. The same bytes also stand for the
// library "parts.slb" beside it, which a schematic names as "parts [...]", and for the editor's
// ini file, which names libraries and where they lie.

#include "base/file.h"
#include "schematic/model/files/schematic_files.h"
#include "schematic/model/import/drx_libraries.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    static fuzz::SchematicWorld world;
    world.Reset();
    const std::string_view bytes = fuzz::Bytes(data, size);
    SaveFile(world.Design() / "parts.slb", bytes);
    SaveFile(world.Design() / "design.sch", bytes);
    LoadSchematic(world.Design(), world.Design() / "design.sch", world.Context());

    DrxLibraries libraries{.schematicDirectory = world.Design()};
    ReadDrxIniText(libraries, bytes);
    FindDrxSymbolLibrary(libraries, "res");
    return 0;
}
