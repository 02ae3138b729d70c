// A symbol in the text format (.asy), read and written back in both formats.

#include "schematic/model/files/binary_symbol.h"
#include "schematic/model/files/symbol_text.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    static fuzz::SchematicWorld world;
    world.Reset();
    const SymbolDef symbol =
        ReadSymbolText(fuzz::Bytes(data, size), world.Design() / "input.asy", world.Context());
    WriteSymbolText(symbol);
    WriteBinarySymbol(symbol);
    return 0;
}
