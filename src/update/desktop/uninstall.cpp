/*
 * Takes an installation apart in steps whose order matters. The constructor reads the shortcut
 * list and copies the finishing program to a temporary directory while both are still in place,
 * because RemoveInstallation deletes the originals. StartFinisher then launches the copy, to
 * complete what this process can't do while it runs.
 */
#include "update/desktop/uninstall.h"

#include <fmt/printf.h>

#include <algorithm>

#include "base/file.h"
#include "base/line_reader.h"
#include "base/path.h"
#include "update/desktop/file_types.h"
#include "update/desktop/processes.h"

namespace vorna {
namespace {

constexpr std::string_view kFinisherName = "unlink";

// Takes the text after "Link:" as it stands, so "Link:/a/b.desktop" gives "/a/b.desktop". Matching
// lines after the tenth are ignored.
std::vector<fs::path> ReadShortcuts(std::string_view info) {
    constexpr std::string_view kKey = "Link:";
    constexpr std::size_t kMostShortcuts = 10;
    std::vector<fs::path> shortcuts;
    LineReader reader(info);
    while (const auto line = reader.ReadTextLine()) {
        if (line->starts_with(kKey) && shortcuts.size() < kMostShortcuts) {
            shortcuts.emplace_back(line->substr(kKey.size()));
        }
    }
    return shortcuts;
}

void CopyProgram(const fs::path& from, const fs::path& to) {
    SafeFile copy(to);
    copy.Write(ReadFile(from));
    copy.MakeExecutable();
    copy.Commit();
}

/// Removes what it can below `directory`, except for the files `spared`.
void DeleteTree(const fs::path& directory, const std::vector<fs::path>& spared,
                UpdateListener& listener) {
    std::error_code ignored;
    // Entries can't be listed or removed without the owner's rights on their directory, so these
    // are added first.
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const fs::path& entry : ListDirectory(directory)) {
        listener.ThrowIfCancelled();
        // A spared file also keeps the directories above it, since fs::remove doesn't delete a
        // directory that still has entries.
        if (std::ranges::count(spared, entry) > 0) continue;
        // symlink_status describes the link itself, so a link to a directory isn't entered;
        // fs::remove below deletes the link and leaves its destination alone.
        if (fs::is_directory(fs::symlink_status(entry, ignored))) {
            listener.ShowProgress(fmt::sprintf("Removing: %s", entry.native()));
            DeleteTree(entry, spared, listener);
        } else {
            listener.ShowProgress(fmt::sprintf("Deleting: %s", entry.native()));
        }
        fs::remove(entry, ignored);
    }
}

/// A shortcut is a desktop entry or a symbolic link; any other file is the user's and stays.
void RemoveShortcutFile(const fs::path& shortcut, UpdateListener& listener) {
    std::error_code ignored;
    const fs::file_status status = fs::symlink_status(shortcut, ignored);
    // Because the status is that of the link, a link whose destination is gone still counts as
    // existing and gets removed.
    if (!fs::exists(status)) return;
    if (!fs::is_symlink(status) && !HasExtension(shortcut, ".desktop")) {
        listener.ShowMessage(fmt::sprintf(
            "This is neither a desktop entry nor a symbolic link, so it was left in place:\n\n%s",
            shortcut.native()));
        return;
    }
    if (RemoveFile(shortcut)) return;
    listener.ShowMessage(
        fmt::sprintf("Trouble removing link:\n\n%s\n\nYou will have to delete this by hand with "
                     "the correct permisssions",
                     shortcut.native()));
}

}  // namespace

bool IsDedicatedInstallation(const fs::path& directory) {
    return FileExists(directory / kUninstallInfoName);
}

Uninstaller::Uninstaller(InstallationPaths paths) : paths_(std::move(paths)) {
    try {
        shortcuts_ = ReadShortcuts(ReadFile(paths_.directory / kUninstallInfoName));
        // Without a finishing program the directory stays unset, which StartFinisher later reports
        // as false.
        if (FileExists(paths_.directory / kFinisherName)) {
            CopyProgram(paths_.directory / kFinisherName,
                        finisherDirectory_.emplace().Path() / kFinisherName);
        }
    } catch (const FileError& error) {
        throw UpdateError(error.what());
    }
}

void Uninstaller::RemoveInstallation(UpdateListener& listener) {
    // These go last, so that a cancelled uninstallation can be run again.
    const std::vector<fs::path> essentials = {paths_.directory / kUninstallInfoName,
                                              paths_.directory / kFinisherName,
                                              paths_.Executable()};
    DeleteTree(paths_.directory, essentials, listener);
    // DeleteTree makes the checks for cancelling, so this code makes none once the information
    // file is about to go.
    for (const fs::path& file : essentials) RemoveFile(file);
    for (const fs::path& shortcut : shortcuts_) RemoveShortcutFile(shortcut, listener);
    RemoveFileTypes(UserDataDirectory());
}

bool Uninstaller::StartFinisher() {
    if (!finisherDirectory_ ||
        !StartSuccessor(finisherDirectory_->Path() / kFinisherName, {paths_.Executable()})) {
        return false;
    }
    // The started program lies in this directory, which therefore has to outlast this object.
    finisherDirectory_->Keep();
    return true;
}

}  // namespace vorna
