/*
 * Creates a uniquely named directory on construction and deletes its whole tree on destruction
 * unless it is kept.
 */
#include "base/temporary_directory.h"

#include <cstdlib>
#include <string>

#include "base/file.h"
#include "base/path.h"

namespace vorna {

TemporaryDirectory::TemporaryDirectory(fs::path parent) {
    std::error_code error;
    if (parent.empty()) parent = fs::temp_directory_path(error);
    // mkdtemp writes the final name over the X's, so the pattern must be a modifiable string.
    std::string pattern = (error ? "/tmp" : parent) / "vorna-XXXXXX";
    if (!mkdtemp(pattern.data())) throw FileError(FileError::Action::Create, pattern);
    path_ = CanonicalPath(pattern);
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    if (!keep_) fs::remove_all(path_, ignored);
}

}  // namespace vorna
