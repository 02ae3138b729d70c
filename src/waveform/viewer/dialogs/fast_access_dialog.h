/// "Convert a .raw file to Fast Access Format": runs the conversion on a thread of its own and
/// shows how far it has come.
#pragma once

#include <filesystem>

namespace vorna {

/// True when the file is in the fast-access layout afterwards, also when it was before.
bool RunFastAccessDialog(const std::filesystem::path& path, bool sizeGrip = true);

}  // namespace vorna
