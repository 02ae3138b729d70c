/*
 * Reads whole files through a descriptor, and saves by filling a temporary file that a rename puts
 * in the old one's place. SafeFile gathers small writes in a buffer; only Commit flushes, syncs
 * and renames, and without it the destructor unlinks the temporary file. System call failures are
 * reported from errno, so the FileError must be built before another call can change it.
 */
#include "base/file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <utility>

#include "base/path.h"

namespace vorna {
namespace {

using Action = FileError::Action;

constexpr std::size_t kBlockSize = 1 << 16;

std::string_view VerbOf(Action action) {
    switch (action) {
        case Action::Open: return "open";
        case Action::Read: return "read";
        case Action::Create: return "create";
        case Action::Write: return "write";
        case Action::Replace: return "replace";
    }
    return {};
}

}  // namespace

FileError::FileError(Action action, const fs::path& path, std::string reason)
    : std::runtime_error(fmt::format("Can't {} \"{}\": {}", VerbOf(action), path.native(), reason)),
      action_(action),
      reason_(std::move(reason)) {}

FileError::FileError(Action action, const fs::path& path)
    : FileError(action, path, std::generic_category().message(errno)) {}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // The old descriptor passes to `other`, whose destructor closes it. Assigning an empty
    // temporary handle therefore closes the file at once.
    std::swap(descriptor_, other.descriptor_);
    return *this;
}

FileHandle::~FileHandle() {
    if (*this) close(descriptor_);
}

std::string ReadFile(const fs::path& path, std::size_t limit) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const FileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!file || fstat(file.Descriptor(), &status) != 0) throw FileError(Action::Open, path);
    if (!S_ISREG(status.st_mode)) throw FileError(Action::Open, path, "Not a regular file");

    std::string bytes;
    // The size is only a hint for the reservation; the loop reads until end of file or the limit,
    // so a file that grows meanwhile is still read on.
    bytes.reserve(std::min(static_cast<std::size_t>(status.st_size), limit));
    char block[kBlockSize];
    while (bytes.size() < limit) {
        const ssize_t count =
            read(file.Descriptor(), block, std::min(kBlockSize, limit - bytes.size()));
        if (count == 0) break;
        // An interrupted read passes both tests and is simply tried again.
        if (count < 0 && errno != EINTR) throw FileError(Action::Read, path);
        if (count > 0) bytes.append(block, static_cast<std::size_t>(count));
    }
    return bytes;
}

// The links are resolved first because a rename onto a symbolic link would replace the link, not
// the file behind it. The checks precede CreateTemporary because the destructor does not run when
// a constructor throws.
SafeFile::SafeFile(const fs::path& path) : path_(path), target_(CanonicalPath(path)) {
    struct stat old {};
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        throw FileError(Action::Create, path, "Not a regular file");
    // The superuser may write anything, but should be protected from slips all the same.
    if (exists && ((old.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0)) {
        throw FileError(Action::Create, path, "The file is write-protected");
    }
    CreateTemporary();
    // The rename brings in a new file, so the old permission bits have to be copied to it
    // beforehand.
    if (exists) fchmod(file_.Descriptor(), old.st_mode & 0777);
}

SafeFile::~SafeFile() {
    if (!temporary_.empty()) RemoveFile(temporary_);
}

void SafeFile::CreateTemporary() {
    std::random_device random;
    do {
        // The temporary file shares the target's directory because rename can't cross file
        // systems. O_EXCL refuses a name already taken, and the loop then draws another.
        temporary_ = target_.parent_path() / fmt::format(".vorna-{:08x}.tmp", random());
        file_ = FileHandle(open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    } while (!file_ && errno == EEXIST);
    if (!file_) throw FileError(Action::Create, path_);
}

void SafeFile::Write(std::string_view bytes) {
    // Flushing first keeps the bytes in order when a large piece bypasses the buffer. With 65000
    // bytes waiting, 1000 more would pass 65536, so the old ones go out and the new ones wait.
    if (buffer_.size() + bytes.size() > kBlockSize) Flush();
    if (bytes.size() > kBlockSize) return WriteThrough(bytes);
    buffer_ += bytes;
}

void SafeFile::Flush() {
    WriteThrough(buffer_);
    buffer_.clear();
}

void SafeFile::WriteThrough(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(file_.Descriptor(), bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR) throw FileError(Action::Write, path_);
        if (count > 0) bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

void SafeFile::MakeExecutable() {
    if (fchmod(file_.Descriptor(), 0755) != 0) throw FileError(Action::Write, path_);
}

void SafeFile::Commit() {
    Flush();
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (fsync(file_.Descriptor()) != 0) throw FileError(Action::Write, path_);
    file_ = FileHandle();
    if (rename(temporary_.c_str(), target_.c_str()) != 0) throw FileError(Action::Replace, path_);
    // An empty path tells the destructor that nothing is left to remove; after a failed rename it
    // is still set.
    temporary_.clear();
}

void SaveFile(const fs::path& path, std::string_view bytes) {
    SafeFile file(path);
    file.Write(bytes);
    file.Commit();
}

void CopyFileBytes(const fs::path& from, const fs::path& to) {
    // The source is in memory before the target is touched, so both paths may name the same file.
    SaveFile(to, ReadFile(from));
}

bool RemoveFile(const fs::path& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace vorna
