/// "Convert a .raw file to Fast Access Format": runs the conversion on a thread of its own and
/// shows how far it has come.
#pragma once

#include <filesystem>

namespace vorna {

/// True when the file is in the fast-access layout afterwards, also when it was before. The
/// conversion may use `memoryShare` of the physical memory.
bool RunFastAccessDialog(const std::filesystem::path& path, double memoryShare,
                         bool sizeGrip = true);

}  // namespace vorna
