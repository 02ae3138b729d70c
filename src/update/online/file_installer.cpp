/*
 * Decides where a release record may be written and puts its bytes there. InstallTarget turns the
 * listed path into a place inside the installation or refuses it, and InstallFile then merges
 * stock libraries and replaces other files. IsProgram serves both the caller's choice of checks
 * and the executable permission set here.
 */
#include "update/online/file_installer.h"

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "base/temporary_directory.h"
#include "base/text.h"
#include "text_and_parts/library/merge/library_merge.h"
#include "update/desktop/uninstall.h"
#include "update/update_listener.h"

namespace vorna {
namespace {

using fs::perms;

bool HasPermission(const fs::path& file, perms wanted) {
    std::error_code ignored;
    return FileExists(file) && (fs::status(file, ignored).permissions() & wanted) != perms::none;
}

void MakeFileReadOnly(const fs::path& file) {
    std::error_code ignored;
    fs::permissions(file, perms::owner_write | perms::group_write | perms::others_write,
                    fs::perm_options::remove, ignored);
}

/// Whatever fails here shows when the file is written.
void PrepareForWriting(const fs::path& file) {
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    if (FileExists(file)) fs::permissions(file, perms::owner_write, fs::perm_options::add, ignored);
}

bool MergeLibrary(const InstallationPaths& paths, const fs::path& target, std::string_view bytes) {
    const TemporaryDirectory directory;
    const fs::path download = directory.Path() / target.filename();
    // The merge works on files, so the bytes are first saved under the target's own name in a
    // temporary directory.
    SaveFile(download, bytes);
    PrepareForWriting(target);
    try {
        return MergeStockLibrary(target, download, paths.standard);
    } catch (const LibraryBackupError& error) {
        throw UpdateError(error.what());
    }
}

}  // namespace

std::optional<fs::path> InstallTarget(const InstallationPaths& paths, const ReleaseRecord& record) {
    const fs::path relative = PathFromText(record.path);
    // Any ".." component is refused, even in "a/../b", which would stay inside; a name such as
    // "a..b" passes. The uninstall information is refused because its presence marks a directory
    // as dedicated and its lines name files to remove.
    if (IsAbsolutePath(record.path) || std::ranges::count(relative, fs::path("..")) > 0 ||
        record.path.find('\0') != kNotFound ||
        EqualsNoCase(relative.filename().native(), kUninstallInfoName)) {
        return std::nullopt;
    }
    const fs::path asListed = JoinPath(paths.directory, record.path);
    const fs::path target = FindFile(asListed).value_or(asListed);
    // Checked on the final path, since FindFile may have returned something other than the listed
    // one.
    return IsInside(target, paths.directory) ? std::optional(target) : std::nullopt;
}

bool IsProgram(const fs::path& target, std::string_view bytes) {
    constexpr std::string_view kNames[] = {"vorna", "relodex", "unlink"};
    constexpr std::string_view kExtensions[] = {".exe", ".dll", ".so", ".new"};
    // One sign is enough, be it content, the present file's permission or the name. Names are
    // compared in lower case, so "X.SO" counts as a program whatever it contains.
    return bytes.starts_with("\177ELF") || bytes.starts_with("#!") ||
           HasPermission(target, perms::owner_exec) ||
           std::ranges::count(kNames, ToLower(target.filename().native())) > 0 ||
           std::ranges::count(kExtensions, ToLower(target.extension().native())) > 0;
}

void ReplaceInstalledFile(const fs::path& target, std::string_view bytes, bool executable) {
    PrepareForWriting(target);
    SafeFile file(target);
    file.Write(bytes);
    if (executable) file.MakeExecutable();
    file.Commit();
}

bool InstallFile(const InstallationPaths& paths, const fs::path& target, std::string_view bytes,
                 bool readOnly) {
    try {
        // A stock library is merged into the present one instead of replacing it.
        if (!IsStockLibraryFile(target)) {
            ReplaceInstalledFile(target, bytes, IsProgram(target, bytes));
        } else if (!MergeLibrary(paths, target, bytes)) {
            return false;
        }
    } catch (const FileError&) {
        return false;
    }
    // Has to follow the writing. PrepareForWriting gives the owner's write permission back at the
    // next update.
    if (readOnly) MakeFileReadOnly(target);
    return true;
}

}  // namespace vorna
