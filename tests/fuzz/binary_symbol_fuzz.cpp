// A symbol in the compact binary format (.sym), read and written back in both formats.

#include "schematic/model/files/binary_symbol.h"
#include "schematic/model/files/symbol_text.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    static fuzz::SchematicWorld world;
    world.Reset();
    const std::optional<SymbolDef> symbol =
        ReadBinarySymbol(fuzz::Bytes(data, size), world.Design() / "input.sym", world.Context());
    if (symbol) {
        WriteSymbolText(*symbol);
        WriteBinarySymbol(*symbol);
    }
    return 0;
}
