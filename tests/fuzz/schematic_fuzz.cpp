// A schematic (.asc, or a demo circuit's .app), read with the symbols of the installation, written
// back, and turned into a netlist as a run would.

#include "schematic/model/files/schematic_text.h"
#include "schematic/model/netlist/netlister.h"
#include "schematic/model/nets/normalize.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    static fuzz::SchematicWorld world;
    world.Reset();
    std::optional<Sheet> sheet =
        ReadSchematicText(fuzz::Bytes(data, size), world.Design(), world.Context());
    if (!sheet) return 0;
    WriteSchematicText(*sheet, world.Context());
    NormalizeSheet(*sheet, world.Context());
    NetlistHierarchy(*sheet, world.Design(), world.Context());
    return 0;
}
