// A release list as an update server sends it: gzip-packed, or plain, and then compared with
// itself as the installation's own list.

#include "base/gzip.h"
#include "tests/fuzz/fuzz_support.h"
#include "update/release/release_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorna;
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::optional<std::string> unpacked =
        bytes.starts_with("\x1f\x8b") ? Gunzip(bytes) : std::string(bytes);
    if (const std::optional<ReleaseTable> table = ReadReleaseLog(unpacked.value_or(""))) {
        BuildDiscrepancyList(*table, *table);
        WriteReleaseLog(*table);
    }
    return 0;
}
