// A part library (.cap, .ind, .bead, .res), decoded as each kind and encoded again.

#include "tests/fuzz/fuzz_support.h"
#include "text_and_parts/library/parts/part_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    for (const PartKind kind :
         {PartKind::Capacitor, PartKind::Inductor, PartKind::FerriteBead, PartKind::Resistor}) {
        if (const auto records = DecodePartArchive(kind, fuzz::Bytes(data, size))) {
            EncodePartArchive(kind, *records);
        }
    }
    return 0;
}
