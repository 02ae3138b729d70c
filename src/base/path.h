/// File names as designs spell them: either slash separates, and case need not match the disk.
/// Nothing here throws for a path that can't be examined; it simply does not exist.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace vorna {

namespace fs = std::filesystem;

/// A name from a file or a dialog as a path, with backslashes made separators.
fs::path PathFromText(std::string_view name);

/// Whether the name starts with a separator or a drive letter.
bool IsAbsolutePath(std::string_view name);

/// directory/name followed by the suffix. Below a directory, a leading "./" or separator of the
/// name is dropped; with an empty directory the name is kept as written.
fs::path JoinPath(const fs::path& directory, std::string_view name, std::string_view suffix = {});

/// The path with the extension of its file name replaced; `extension` has its dot, or is empty.
fs::path WithExtension(fs::path path, std::string_view extension);

/// As WithExtension, but never the input itself: a name that has the extension gets it once more.
fs::path OutputPathBeside(const fs::path& input, std::string_view extension);

/// Whether the file name ends in `extension` (with its dot), ignoring case.
bool HasExtension(const fs::path& path, std::string_view extension);

bool FileExists(const fs::path& path);
bool DirectoryExists(const fs::path& path);

/// The existing file that the path names: as written if there is one, else with each
/// component matched ignoring case and Latin-1 read as UTF-8.
std::optional<fs::path> FindFile(const fs::path& path);

/// The absolute path without links, "." or "..". The file need not exist.
fs::path CanonicalPath(const fs::path& path);

/// Whether two paths name the same file, existing or not.
bool IsSameFile(const fs::path& a, const fs::path& b);

/// Whether `path` is `directory` or lies below it, once links and ".." are resolved.
bool IsInside(const fs::path& path, const fs::path& directory);

/// Whether a name from outside is one ordinary component, safe to join to a directory.
bool IsPlainFileName(std::string_view name);

/// The entries of a directory, sorted by name ignoring case; empty when it can't be read.
std::vector<fs::path> ListDirectory(const fs::path& directory);

/// $XDG_DATA_HOME if it is absolute, or else its default; empty when the user has no home.
fs::path UserDataDirectory();

}  // namespace vorna
