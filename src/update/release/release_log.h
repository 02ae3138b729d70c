/// The release list: the table of files that an update server offers, and its text form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/release/checksums.h"

namespace vorna {

inline constexpr std::string_view kReleaseLogName = "release.log";

struct ReleaseRecord {
    std::string path;  ///< Relative to the installation, as in ".\lib\sym\res.asy".
    FileChecksums checksums;
    std::uint64_t compressedSize = 0;  ///< Of the server's gzip copy; 0 when it has none.
    bool readOnly = false;

    std::uint64_t TransferSize() const { return compressedSize ? compressedSize : checksums.size; }
};

using ReleaseTable = std::vector<ReleaseRecord>;

std::string WriteReleaseLog(const ReleaseTable& table);

/// Nothing unless the whole text is a well-formed list.
std::optional<ReleaseTable> ReadReleaseLog(std::string_view text);

/// The server's records whose file is missing or different locally. Paths match ignoring case.
ReleaseTable BuildDiscrepancyList(const ReleaseTable& local, const ReleaseTable& server);

}  // namespace vorna
