/// Reading whole files, and the one way in which files are saved: a checked temporary file that
/// takes the old file's place only when it is complete.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorna {

/// A file could not be used. what() is a sentence for the user, with the path and the reason.
class FileError : public std::runtime_error {
public:
    enum class Action { Open, Read, Create, Write, Replace };

    FileError(Action action, const std::filesystem::path& path, std::string reason);

    /// Takes the reason from errno.
    FileError(Action action, const std::filesystem::path& path);

    Action FailedAction() const { return action_; }
    const std::string& Reason() const { return reason_; }

private:
    Action action_;
    std::string reason_;
};

/// Owns an open file descriptor.
class FileHandle {
public:
    explicit FileHandle(int descriptor = -1) : descriptor_(descriptor) {}
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle();

    int Descriptor() const { return descriptor_; }
    explicit operator bool() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

/// The bytes of a file, or its first `limit` bytes. Throws FileError.
std::string ReadFile(const std::filesystem::path& path, std::size_t limit = std::string::npos);

/// A file written in pieces. Unless Commit succeeds, whatever was at the path stays as it was.
/// Permissions are kept, a symbolic link is written through, and a write-protected file is refused.
/// Every member throws FileError.
class SafeFile {
public:
    explicit SafeFile(const std::filesystem::path& path);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    ~SafeFile();

    void Write(std::string_view bytes);
    void MakeExecutable();
    void Commit();

private:
    void CreateTemporary();
    void Flush();
    void WriteThrough(std::string_view bytes);

    std::filesystem::path path_;
    std::filesystem::path target_;     ///< The path with links resolved.
    std::filesystem::path temporary_;  ///< Empty once committed.
    FileHandle file_;
    std::string buffer_;
};

/// Saves the bytes through a SafeFile.
void SaveFile(const std::filesystem::path& path, std::string_view bytes);

/// Copies through a SafeFile.
void CopyFileBytes(const std::filesystem::path& from, const std::filesystem::path& to);

/// Removes a file or link, never a directory. True when it is gone.
bool RemoveFile(const std::filesystem::path& path);

}  // namespace vorna
