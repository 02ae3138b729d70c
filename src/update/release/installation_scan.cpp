#include "update/release/installation_scan.h"

#include <fmt/printf.h>

#include <algorithm>

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "update/desktop/uninstall.h"

namespace vorna {
namespace {

constexpr std::string_view kExcludedEndings[] = {
    ".raw", ".net", ".log", ".gid", ".isu", ".inf", ".gz",  ".fft", ".imp", ".bak.cir",
    ".ncb", ".ini", ".Z",   ".tab", ".idb", ".out", ".rc2", ".ico", ".aps", ".bmp",
    ".obj", ".cur", ".c",   ".h",   ".cpp", ".clw", ".dsp", ".dsw", ".mak", ".rc",
    ".reg", ".xg",  ".plg", ".opt", ".pch", ".pdb", ".ilk", ".xrf"};

class Scanner {
public:
    Scanner(std::string_view libraryKey, UpdateListener& listener)
        : libraryKey_(libraryKey), listener_(listener) {}

    void AddDirectory(const fs::path& directory, const std::string& recordPath) {
        for (const fs::path& entry : ListDirectory(directory)) {
            listener_.ThrowIfCancelled();
            const std::string name = entry.filename();
            if (name.starts_with('.')) continue;
            std::error_code ignored;
            const fs::file_status status = fs::symlink_status(entry, ignored);
            if (fs::is_directory(status)) {
                AddDirectory(entry, recordPath + '\\' + name);
            } else if (fs::is_regular_file(status) && !IsExcludedFromRelease(name)) {
                const bool readOnly =
                    (status.permissions() & fs::perms::owner_write) == fs::perms::none;
                AddFile(entry, {.path = recordPath + '\\' + name, .readOnly = readOnly});
            }
        }
    }

    ReleaseTable TakeTable() { return std::move(table_); }

private:
    void AddFile(const fs::path& file, ReleaseRecord record) {
        try {
            record.checksums = ChecksumReleaseFile(record.path, ReadFile(file), libraryKey_);
        } catch (const FileError&) {
            return;  // An unreadable file counts as missing.
        }
        if (record.checksums.size == 0) return;
        table_.push_back(std::move(record));
        listener_.ShowProgress(fmt::sprintf("Found %d files\n   %s", table_.size(), file.native()));
    }

    std::string_view libraryKey_;
    UpdateListener& listener_;
    ReleaseTable table_;
};

}  // namespace

bool IsExcludedFromRelease(std::string_view name) {
    const auto endsName = [name](std::string_view ending) { return HasSuffixNoCase(ending, name); };
    return std::ranges::any_of(kExcludedEndings, endsName) || EqualsNoCase(name, "autorun.exe") ||
           EqualsNoCase(name, kUninstallInfoName);
}

ReleaseTable ScanInstallation(const fs::path& root, std::string_view libraryKey,
                              UpdateListener& listener) {
    Scanner scanner(libraryKey, listener);
    scanner.AddDirectory(root, ".");
    ReleaseTable table = scanner.TakeTable();
    std::ranges::stable_sort(table, LessNoCase(), &ReleaseRecord::path);
    return table;
}

}  // namespace vorna
