/*
 * Builds paths from names and queries the disk through error codes, so that a failure reads as
 * absence. FindFile tries the path as written, then walks it one component at a time, listing a
 * directory where the exact name is missing. IsSameFile and IsInside both compare canonical paths.
 */
#include "base/path.h"

#include <algorithm>
#include <cstdlib>

#include "base/encoding.h"
#include "base/text.h"

namespace vorna {
namespace {

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::optional<fs::path> FindEntry(const fs::path& directory, const fs::path& name) {
    if (Exists(directory / name)) return directory / name;
    const std::string wanted = MixedTextToUtf8(name.native());
    // An empty directory is listed as "." but the result is built on the empty path, so a relative
    // name stays relative. The listing is sorted, so the same entry wins each time when several
    // differ only in case.
    for (const fs::path& entry : ListDirectory(directory.empty() ? "." : directory)) {
        if (EqualsNoCase(entry.filename().native(), wanted)) return directory / entry.filename();
    }
    return std::nullopt;
}

std::optional<fs::path> Find(const fs::path& path, bool (*isWanted)(const fs::path&)) {
    if (isWanted(path)) return path;
    std::optional<fs::path> found = fs::path();
    // Backslashes become separators only in this second attempt. Each step keeps the one entry
    // found and never goes back to try another; the type is tested on the last alone.
    for (const fs::path& component : PathFromText(path.native())) {
        found = FindEntry(*found, component);
        if (!found) return std::nullopt;
    }
    return isWanted(*found) ? found : std::nullopt;
}

}  // namespace

fs::path PathFromText(std::string_view name) {
    return ReplaceAll(name, "\\", "/");
}

bool IsAbsolutePath(std::string_view name) {
    return name.starts_with('/') || name.starts_with('\\') ||
           (name.size() >= 2 && IsLetter(name[0]) && name[1] == ':');
}

fs::path JoinPath(const fs::path& directory, std::string_view name, std::string_view suffix) {
    std::string relative = PathFromText(name).native();
    if (!directory.empty()) {
        if (relative.starts_with("./")) relative.erase(0, 2);
        // Joining a path that starts with a slash would discard the directory. With it removed,
        // "/lib/x" under "/d" gives "/d/lib/x".
        relative.erase(0, relative.find_first_not_of('/'));
    }
    return directory / relative.append(suffix);
}

fs::path WithExtension(fs::path path, std::string_view extension) {
    return path.replace_extension(extension);
}

fs::path OutputPathBeside(const fs::path& input, std::string_view extension) {
    if (HasExtension(input, extension)) return fs::path(input) += extension;
    return WithExtension(input, extension);
}

bool HasExtension(const fs::path& path, std::string_view extension) {
    return EqualsNoCase(path.extension().native(), extension);
}

bool FileExists(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool DirectoryExists(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::optional<fs::path> FindFile(const fs::path& path) {
    return Find(path, FileExists);
}

fs::path CanonicalPath(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    const fs::path canonical = fs::weakly_canonical(absolute, error);
    // When links can't be resolved, "." and ".." are still removed by spelling alone.
    return error ? absolute.lexically_normal() : canonical;
}

bool IsSameFile(const fs::path& a, const fs::path& b) {
    // Two empty paths would otherwise compare equal, though neither names a file.
    if (a.empty() || b.empty()) return false;
    std::error_code ignored;
    // `equivalent` sees hard links but needs existing files; the canonical paths settle the rest.
    return fs::equivalent(a, b, ignored) || CanonicalPath(a) == CanonicalPath(b);
}

bool IsInside(const fs::path& path, const fs::path& directory) {
    const fs::path relative = CanonicalPath(path).lexically_relative(CanonicalPath(directory));
    // Comparing by component keeps "/a/bc" out of "/a/b", since the relative path is "../bc". The
    // directory itself gives "." and counts as inside.
    return !relative.empty() && *relative.begin() != "..";
}

bool IsPlainFileName(std::string_view name) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the NUL in the set; as a plain C string the set would end before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\\0"sv) == kNotFound;
}

std::vector<fs::path> ListDirectory(const fs::path& directory) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator at(directory, error), end; !error && at != end;
         at.increment(error)) {
        entries.push_back(at->path());
    }
    std::ranges::sort(entries, [](const fs::path& a, const fs::path& b) {
        const int order = CompareNoCase(a.native(), b.native());
        // Names equal but for case are ordered by exact spelling, so the result doesn't depend on
        // the order the disk gives.
        return order != 0 ? order < 0 : a < b;
    });
    return entries;
}

fs::path UserDataDirectory() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute()) {
        return data;
    }
    const char* home = std::getenv("HOME");
    // An empty HOME counts as none, or the result would be relative to the current directory.
    return home && *home ? fs::path(home) / ".local/share" : fs::path();
}

}  // namespace vorna
