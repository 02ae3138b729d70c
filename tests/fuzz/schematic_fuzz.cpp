// A schematic (.asc, or a demo circuit's .app), read with the symbols of the installation and
// written back.

#include "schematic/model/files/schematic_text.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    static fuzz::SchematicWorld world;
    world.Reset();
    const std::optional<Sheet> sheet =
        ReadSchematicText(fuzz::Bytes(data, size), world.Design(), world.Context());
    if (sheet) WriteSchematicText(*sheet, world.Context());
    return 0;
}
