/*
 * Merges a downloaded library into the user's standard one and writes the result to the target.
 * MergeStockLibrary takes the kind from the target's extension, has the merged bytes made wholly
 * in memory, backs up the user's library and only then writes. File errors there end as a false
 * result, whereas a failed backup is thrown on to the caller.
 */
#include "text_and_parts/library/merge/library_merge.h"

#include <fmt/printf.h>

#include <optional>
#include <string>
#include <thread>

#include "base/file.h"
#include "base/path.h"
#include "text_and_parts/library/merge/model_text_merge.h"
#include "text_and_parts/library/models/stock_model.h"
#include "text_and_parts/library/parts/part_archive.h"
#include "text_and_parts/library/parts/part_description.h"
#include "text_and_parts/library/parts/part_order.h"

namespace vorna {
namespace {

// Turns the exception into a result, which lets BackupLibraryFile try again.
bool TryToCopy(const fs::path& from, const fs::path& to) {
    try {
        CopyFileBytes(from, to);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

const LibraryFileType* FileTypeOf(const fs::path& path) {
    if (const auto kind = PartKindOfPath(path)) return &DescribeParts(*kind).file;
    if (const auto kind = StockModelKindOfPath(path)) return &StockModelFileType(*kind);
    return nullptr;
}

std::optional<std::string> MergedParts(PartKind kind, const fs::path& user,
                                       const fs::path& download) {
    const std::vector<PartRecord> incoming = ReadPartLibrary(kind, download);
    // A download that yields no records isn't merged, and MergeStockLibrary then writes nothing.
    if (incoming.empty()) return std::nullopt;
    std::vector<PartRecord> records = ReadPartLibrary(kind, user);
    MergeRecords(kind, records, incoming);
    return EncodePartArchive(kind, records);
}

std::optional<std::string> MergedModels(const fs::path& user, const fs::path& download) {
    const auto userText = ReadModelLibraryText(user);
    const auto downloadText = ReadModelLibraryText(download);
    if (!userText || !downloadText) return std::nullopt;
    return MergeModelText(*userText, *downloadText);
}

std::optional<std::string> MergedBytes(const fs::path& target, const fs::path& user,
                                       const fs::path& download) {
    // With nothing to merge into, the download's bytes go through as they are, even if
    // MergedModels would refuse them as encrypted.
    if (!FileExists(user)) return ReadFile(download);
    if (const auto kind = PartKindOfPath(target)) return MergedParts(*kind, user, download);
    return MergedModels(user, download);
}

/// A failure here shows when the file is written.
void ClearWriteProtection(const fs::path& path) {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
}

}  // namespace

// Returns at once if there is no file or the first copy succeeds; otherwise it blocks the calling
// thread for the delay.
void BackupLibraryFile(const fs::path& path, std::chrono::milliseconds retryDelay) {
    const fs::path backup = path.string() + ".bak";
    if (!FileExists(path) || TryToCopy(path, backup)) return;
    std::this_thread::sleep_for(retryDelay);
    if (TryToCopy(path, backup)) return;
    throw LibraryBackupError(fmt::sprintf("Trouble backing up %s\nas %s\n\nRelease sync aborted.",
                                          path.string(), backup.string()));
}

bool IsStockLibraryFile(const fs::path& path) {
    return FileTypeOf(path) != nullptr;
}

bool MergeStockLibrary(const fs::path& target, const fs::path& download,
                       const StandardLibraryPaths& userLibraries) {
    const LibraryFileType* type = FileTypeOf(target);
    if (!type) return false;
    // `standardPath` is a member pointer, so the type found for the target picks the matching
    // path: a .dio target leads to `userLibraries.diode`.
    const fs::path& user = userLibraries.*type->standardPath;
    try {
        // All reading is done before anything is written, so target and user library may be the
        // same file.
        const auto bytes = MergedBytes(target, user, download);
        if (!bytes) return false;
        BackupLibraryFile(user);
        ClearWriteProtection(target);
        SaveFile(target, *bytes);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace vorna
